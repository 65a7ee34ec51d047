// A helper program (ffmpeg, Xvfb) run beside the capture, fed through a pipe
// on its standard input if it takes one. Its standard output and error are
// the capture's own unless `quiet`.
// While it runs it is noted for the emergency cleanup (emergency_cleanup.h),
// which ends it with `endSignal` if the capture itself is ending abruptly.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

class ChildProcess {
public:
    explicit ChildProcess(int endSignal = SIGKILL) : endSignal_(endSignal) {}
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `arguments[0]` (looked up in PATH). With `input`, its standard
    // input is a pipe whose write end (close-on-exec) is put there; without,
    // it keeps ours. False, with the reason in `error`, when it cannot start.
    bool start(const std::vector<std::string>& arguments, int* input, std::string& error, bool quiet = false);

    // Waits for the child; true when it exited with status 0. `error`
    // describes any other ending.
    bool wait(std::string& error);
    // Sends `signal` (by default one that ends it at once) and reaps the child.
    void kill(int signal = SIGKILL);

private:
    void reaped();

    const int endSignal_;
    pid_t pid_ = -1;
    int cleanupSlot_ = -1;
    std::string name_;
};
