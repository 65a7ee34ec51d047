// Runs another program to its end and reports what it cost: wall time,
// processor time (user + system) and peak resident memory, with its standard
// error kept for the caller to read. Standard output goes to /dev/null.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
    bool ran = false;  // started and exited with status 0
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    std::string errors;  // what it wrote to standard error
};

ChildRun runToEnd(const std::vector<std::string>& arguments);
