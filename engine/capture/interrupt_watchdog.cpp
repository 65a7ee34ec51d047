#include "interrupt_watchdog.h"

#include <unistd.h>

#include <chrono>

#include "emergency_cleanup.h"
#include "interrupt_flag.h"

namespace {

// How often the note is looked at, and how long the capture's own path has
// once it is there: together well under a second.
constexpr auto POLL = std::chrono::milliseconds(20);
constexpr auto GRACE = std::chrono::milliseconds(250);

}  // namespace

InterruptWatchdog::InterruptWatchdog(std::string program)
    : message_(program + ": interrupted; nothing was written\n"), thread_([this] { watch(); }) {}

InterruptWatchdog::~InterruptWatchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    thread_.join();
}

void InterruptWatchdog::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_ && !interrupt_flag::raised()) {
        stopping_.wait_for(lock, POLL);
    }
    if (stopping_.wait_for(lock, GRACE, [&] { return stopped_; })) {
        return;
    }
    emergency_cleanup::run();
    // Straight to the descriptor: a thread that is stuck may hold stderr's lock.
    const ssize_t ignored = write(STDERR_FILENO, message_.data(), message_.size());
    (void)ignored;
    interrupt_flag::endWithSignal();
}
