// One load in a forked child process, under a wall-clock limit and an
// address-space limit, so that a loader that hangs, crashes or allocates
// without end is caught and reported instead of taking the test down with it.
#pragma once

#include <functional>
#include <string>

namespace fuzz {

enum class Outcome {
    Loaded,   // the load returned
    Refused,  // the load threw int -1, as every loader reports a bad file
    Crashed,  // killed by a signal, or ended by anything but a return or -1
    Hung,     // still running at the time limit, then killed
    Runaway,  // ran out of its address space, or its resident memory passed the budget
};

const char* outcomeName(Outcome outcome);

struct ChildLimits {
    double seconds = 2.0;
    // Added to what the process already maps (a GL driver maps a lot) for the
    // child's address-space limit.
    std::size_t addressSpaceBytes = std::size_t{1} << 30;
    // Resident memory the child may add to what it inherits.
    std::size_t residentBytes = std::size_t{512} << 20;
};

struct ChildResult {
    Outcome outcome;
    std::string detail;  // how a failed child ended
    double seconds;      // wall-clock time from fork to exit
};

// Runs `load` in a child. The child's standard output and error go to
// /dev/null unless `quiet` is false; it ends with _exit, so nothing the
// parent set up (GL context, X connection, temporary files) is torn down
// twice.
ChildResult runInChild(const std::function<void()>& load, const ChildLimits& limits, bool quiet = true);

}  // namespace fuzz
