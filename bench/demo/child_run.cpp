/*
 * Starts a program found on PATH with the given arguments, waits for it, and fills a ChildRun with
 * its wall time, user plus system time, peak resident memory and captured standard error.
 */
#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench_clock.h"

extern char** environ;

namespace {

double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

}  // namespace

ChildRun runToEnd(const std::vector<std::string>& arguments) {
    ChildRun result;
    char errorsPath[] = "/tmp/tarvex-bench-XXXXXX";
    const int errors = mkstemp(errorsPath);
    if (errors < 0) {
        return result;
    }
    // Unlinked at once: the file stays readable through the descriptor and disappears when it is
    // closed.
    unlink(errorsPath);

    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);

    const double start = bench_clock::wallMs();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports this child's own usage; on Linux ru_maxrss is in kilobytes, so 204800
        // becomes 200 MB.
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.wallMs = bench_clock::wallMs() - start;
            result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
            result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
            // A signal or a non-zero exit leaves ran false, though the timings are kept.
            result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    // The child's writes moved the shared file offset, so the file is rewound before reading; if
    // the spawn failed, there is nothing to read.
    lseek(errors, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(errors, buffer, sizeof buffer)) > 0) {
        result.errors.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors);
    return result;
}
