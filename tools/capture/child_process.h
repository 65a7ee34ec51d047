// A helper program (ffmpeg, Xvfb) run beside the capture, fed through pipes:
// the child's standard input and, optionally, more descriptors numbered from
// 3 up. Its standard output and error are the capture's own unless `quiet`.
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

    // Starts `arguments[0]` (looked up in PATH) with `inputs` pipes: the first
    // is its standard input, the next its descriptor 3, and so on. On success
    // returns true and gives the write ends (close-on-exec) in `writeEnds`;
    // on failure `error` says why.
    bool start(const std::vector<std::string>& arguments, int inputs, std::vector<int>& writeEnds, std::string& error,
               bool quiet = false);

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
