#include "emergency_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace emergency_cleanup {

namespace {

// The capture writes at most two files at a time and starts two programs.
constexpr int FILE_SLOTS = 4;
constexpr int PROCESS_SLOTS = 4;
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

static_assert(std::atomic<int>::is_always_lock_free, "slots are read in signal handlers");

struct FileSlot {
    // 0 free, 1 being filled or emptied, 2 holds a path to remove.
    std::atomic<int> state{0};
    char path[PATH_MAX];
};

struct ProcessSlot {
    std::atomic<int> pid{0};
    std::atomic<int> signal{0};
};

FileSlot files[FILE_SLOTS];
ProcessSlot processes[PROCESS_SLOTS];

constexpr int FREE = 0;
constexpr int BUSY = 1;
constexpr int HELD = 2;

void onCrash(int signal) {
    run();
    // The default action once this handler returns: the signal is raised
    // again, or the faulting instruction runs again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

int addFile(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < FILE_SLOTS; ++i) {
        int expected = FREE;
        if (files[i].state.compare_exchange_strong(expected, BUSY)) {
            std::memcpy(files[i].path, path.c_str(), path.size() + 1);
            files[i].state.store(HELD);
            return i;
        }
    }
    return -1;
}

void removeFile(int slot) {
    if (slot >= 0 && slot < FILE_SLOTS) {
        files[slot].state.store(FREE);
    }
}

int addProcess(pid_t pid, int signal) {
    for (int i = 0; i < PROCESS_SLOTS; ++i) {
        // A slot is reserved (-1) while its signal is set.
        int expected = 0;
        if (processes[i].pid.compare_exchange_strong(expected, -1)) {
            processes[i].signal.store(signal);
            processes[i].pid.store(pid);
            return i;
        }
    }
    return -1;
}

void removeProcess(int slot) {
    if (slot >= 0 && slot < PROCESS_SLOTS) {
        processes[slot].pid.store(0);
    }
}

void run() {
    for (ProcessSlot& p : processes) {
        const int pid = p.pid.load();
        if (pid > 0) {
            kill(pid, p.signal.load());
        }
    }
    for (FileSlot& f : files) {
        if (f.state.load() == HELD) {
            unlink(f.path);
        }
    }
}

void installCrashHandlers() {
    for (int signal : CRASH_SIGNALS) {
        struct sigaction action {};
        action.sa_handler = onCrash;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace emergency_cleanup
