/*
 * Forks a child that runs one load under an address-space limit, and reports through its exit code
 * how the load ended, while the parent polls for the child with a deadline and then classifies the
 * exit. Both the child's address-space limit and the parent's resident budget are measured from
 * the memory the parent holds at the moment of the fork, read from /proc/self/statm. The exit
 * codes defined here are the only channel from child to parent: fromExitCode maps them back to
 * outcomes, while a signal, a timeout or any other status marks a crash or a hang.
 */
#include "fuzz/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <thread>

namespace fuzz {

namespace {

// Exit codes the child uses to say how the load ended, away from 0 and 1,
// which the sanitizers and a stray exit() use.
constexpr int CHILD_LOADED = 70;
constexpr int CHILD_REFUSED = 71;
// Reported when operator new fails against RLIMIT_AS, which the parent counts as Runaway.
constexpr int CHILD_OUT_OF_MEMORY = 72;
constexpr int CHILD_OTHER_THROW = 73;
constexpr int CHILD_OTHER_INT = 74;

// Pages mapped and resident, from /proc/self/statm, in bytes.
void currentMemory(std::size_t& mapped, std::size_t& resident) {
    // The first two statm fields are the total and resident sizes in pages; if the file can't be
    // read, both stay 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t mappedPages = 0;
    std::size_t residentPages = 0;
    statm >> mappedPages >> residentPages;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    mapped = mappedPages * page;
    resident = residentPages * page;
}

// Runs only in the forked child and never returns: every ending, including an exception of any
// type, is turned into one of the exit codes above.
[[noreturn]] void runChild(const std::function<void()>& load, std::size_t addressSpace, bool quiet) {
    if (quiet) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    // Setting the hard limit as well keeps the child from raising its own limit again.
    const rlimit limit{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &limit);
    int code = CHILD_LOADED;
    try {
        load();
    } catch (int status) {
        code = status == -1 ? CHILD_REFUSED : CHILD_OTHER_INT;
    } catch (const std::bad_alloc&) {
        code = CHILD_OUT_OF_MEMORY;
    } catch (...) {
        code = CHILD_OTHER_THROW;
    }
    // _exit skips atexit handlers and static destructors, so state the child shares with the
    // parent is not torn down from the child.
    _exit(code);
}

ChildResult fromExitCode(int code) {
    switch (code) {
    case CHILD_LOADED: return {Outcome::Loaded, "", 0};
    case CHILD_REFUSED: return {Outcome::Refused, "", 0};
    case CHILD_OUT_OF_MEMORY: return {Outcome::Runaway, "std::bad_alloc at the address-space limit", 0};
    case CHILD_OTHER_THROW: return {Outcome::Crashed, "threw something other than an int", 0};
    case CHILD_OTHER_INT: return {Outcome::Crashed, "threw an int other than -1", 0};
    default: return {Outcome::Crashed, "exited with status " + std::to_string(code), 0};
    }
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Loaded: return "loaded";
    case Outcome::Refused: return "refused";
    case Outcome::Crashed: return "crashed";
    case Outcome::Hung: return "hung";
    case Outcome::Runaway: return "runaway";
    }
    return "?";
}

ChildResult runInChild(const std::function<void()>& load, const ChildLimits& limits, bool quiet) {
    std::size_t mapped = 0;
    std::size_t resident = 0;
    // Measured before the fork, since the child inherits these mappings: with 600 MB already
    // mapped, the default 1 GiB allowance gives the child a limit of about 1.6 GB.
    currentMemory(mapped, resident);
    // Output still sitting in the stdio buffers would otherwise be copied into the child and
    // written twice.
    std::fflush(stdout);
    std::fflush(stderr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        return {Outcome::Crashed, std::string("fork failed: ") + std::strerror(errno), 0};
    }
    if (child == 0) {
        runChild(load, mapped + limits.addressSpaceBytes, quiet);
    }

    const auto deadline = start + std::chrono::duration<double>(limits.seconds);
    // Polling starts at 200 microseconds and doubles each time, reaching a 5 ms ceiling after 200,
    // 400, 800, 1600 and 3200, so quick loads are reaped fast without busy-waiting on slow ones.
    auto pause = std::chrono::microseconds(200);
    int status = 0;
    rusage usage{};
    bool killed = false;
    for (;;) {
        // With WNOHANG, wait4 returns 0 while the child still runs; once it is reaped, usage holds
        // the child's resource figures.
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return {Outcome::Crashed, std::string("wait failed: ") + std::strerror(errno), 0};
        }
        // The child is killed once, and the loop keeps waiting so that it is reaped; the reported
        // time therefore runs a little past the limit.
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ChildResult result{Outcome::Loaded, "", seconds};
    if (killed) {
        result = {Outcome::Hung, "still running after " + std::to_string(limits.seconds) + " s", seconds};
    } else if (WIFSIGNALED(status)) {
        result = {Outcome::Crashed, std::string("killed by ") + strsignal(WTERMSIG(status)), seconds};
    } else {
        result = fromExitCode(WEXITSTATUS(status));
        result.seconds = seconds;
    }
    // ru_maxrss is in kilobytes on Linux. The peak includes what the child inherited, so the
    // budget is added to the parent's resident size at the fork. Only Loaded and Refused are
    // overridden, so a crash or a hang keeps its own reason.
    const std::size_t peakResident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    if (peakResident > resident + limits.residentBytes &&
        (result.outcome == Outcome::Loaded || result.outcome == Outcome::Refused)) {
        result = {Outcome::Runaway, "peak resident memory " + std::to_string(peakResident >> 20) + " MB", seconds};
    }
    return result;
}

}  // namespace fuzz
