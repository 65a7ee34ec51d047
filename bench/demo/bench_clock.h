// Wall and thread-CPU time in milliseconds, and the time since this process
// was started by the kernel (before the dynamic loader ran).
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace bench_clock {

inline double read(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double wallMs() { return read(CLOCK_MONOTONIC); }
inline double threadCpuMs() { return read(CLOCK_THREAD_CPUTIME_ID); }
// Every thread of the process: the rasteriser's threads too.
inline double processCpuMs() { return read(CLOCK_PROCESS_CPUTIME_ID); }

// The kernel records the start in clock ticks since boot (10 ms here), so this
// is good to a tick; negative when /proc cannot be read.
inline double msSinceProcessStart() {
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (stat == nullptr) {
        return -1.0;
    }
    char text[1024] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[length] = '\0';
    // Field 22; the command name in field 2 may hold spaces, so count from
    // the closing parenthesis (field 3 follows it).
    const char* p = nullptr;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ')') {
            p = c;
        }
    }
    if (p == nullptr) {
        return -1.0;
    }
    unsigned long long startTicks = 0;
    int field = 2;
    for (++p; *p != '\0' && field < 22; ++p) {
        if (*p == ' ') {
            ++field;
        }
    }
    if (std::sscanf(p, "%llu", &startTicks) != 1) {
        return -1.0;
    }
    const double ticksPerMs = static_cast<double>(sysconf(_SC_CLK_TCK)) / 1e3;
    return read(CLOCK_BOOTTIME) - static_cast<double>(startTicks) / ticksPerMs;
}

}  // namespace bench_clock
