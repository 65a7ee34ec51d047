// The guarantee that an interrupted capture ends within a second, whatever
// its threads are blocked on: a frame being drawn, a write into a pipe that
// nobody reads, ffmpeg writing to a FIFO whose reader has stopped. Once a
// signal is noted, the capture's own path (interrupt_flag.h) has a moment to
// clean up and end; if the process is still there after it, the watchdog
// does the emergency cleanup (emergency_cleanup.h: temporary files removed,
// ffmpeg and a private Xvfb ended) and ends the process with the signal.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class InterruptWatchdog {
public:
    // Watches from now on; `program` names the process in its message.
    explicit InterruptWatchdog(std::string program);
    // Stops watching (a capture that has ended by itself).
    ~InterruptWatchdog();
    InterruptWatchdog(const InterruptWatchdog&) = delete;
    InterruptWatchdog& operator=(const InterruptWatchdog&) = delete;

private:
    void watch();

    const std::string message_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::thread thread_;
};
