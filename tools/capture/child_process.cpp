/*
 * Runs a helper program with pipes feeding its standard input and higher descriptors, and tracks
 * it until it is reaped. start builds the pipes, spawns with posix_spawnp, closes the parent's
 * read ends and registers the pid with emergency_cleanup. wait or kill then reap the child through
 * reaped, which unregisters it and sets pid_ to -1, so a later wait reports no program and a later
 * kill does nothing. The destructor calls kill, so a child still running is signalled and reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "emergency_cleanup.h"

// The child gets the capture's own environment.
extern char** environ;

namespace {

// Pipe ends are moved above the descriptors the child is given, so that no
// dup2 onto them can clash with an end still to be placed.
constexpr int FIRST_PRIVATE_FD = 10;

// Skips -1 entries and empties the vector, so a second call does nothing.
void closeAll(std::vector<int>& fds) {
    for (int fd : fds) {
        if (fd >= 0) {
            close(fd);
        }
    }
    fds.clear();
}

// F_DUPFD_CLOEXEC copies each end to the lowest free number from 10 up, and the low originals are
// closed; on failure neither end stays open.
bool highPipe(int& readEnd, int& writeEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    readEnd = fcntl(ends[0], F_DUPFD_CLOEXEC, FIRST_PRIVATE_FD);
    writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, FIRST_PRIVATE_FD);
    close(ends[0]);
    close(ends[1]);
    if (readEnd < 0 || writeEnd < 0) {
        if (readEnd >= 0)
            close(readEnd);
        if (writeEnd >= 0)
            close(writeEnd);
        return false;
    }
    return true;
}

}  // namespace

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& arguments, int inputs, std::vector<int>& writeEnds,
                         std::string& error, bool quiet) {
    std::vector<int> readEnds;
    writeEnds.clear();
    for (int i = 0; i < inputs; ++i) {
        int readEnd = -1;
        int writeEnd = -1;
        if (!highPipe(readEnd, writeEnd)) {
            error = std::string("cannot make a pipe: ") + std::strerror(errno);
            closeAll(readEnds);
            closeAll(writeEnds);
            return false;
        }
        readEnds.push_back(readEnd);
        writeEnds.push_back(writeEnd);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int i = 0; i < inputs; ++i) {
        // The first read end becomes 0 and each later one 2 + i, so three inputs land on 0, 3 and
        // 4 and output and error stay the capture's. The new number loses close-on-exec and so
        // survives the exec.
        posix_spawn_file_actions_adddup2(&actions, readEnds[static_cast<size_t>(i)], i == 0 ? 0 : 2 + i);
    }
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // Its own process group, so that Ctrl-C at the terminal reaches the
    // capture alone, which then ends the child itself; the default SIGPIPE
    // back, which the capture ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's read ends are closed in either case, so the child sees end of file once every
    // write end is closed.
    closeAll(readEnds);
    if (spawned != 0) {
        pid_ = -1;
        // posix_spawnp returns its error number instead of setting errno.
        error = "cannot run " + arguments[0] + ": " + std::strerror(spawned);
        closeAll(writeEnds);
        return false;
    }
    name_ = arguments[0];
    cleanupSlot_ = emergency_cleanup::addProcess(pid_, endSignal_);
    return true;
}

bool ChildProcess::wait(std::string& error) {
    if (pid_ < 0) {
        error = "no program was started";
        return false;
    }
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &status, 0);
    } while (done < 0 && errno == EINTR);
    // The child is reaped before the status is read, so even a failed waitpid leaves no child
    // recorded.
    reaped();
    if (done < 0) {
        error = std::string("lost " + name_ + ": ") + std::strerror(errno);
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    error = WIFSIGNALED(status) ? name_ + " was killed by signal " + std::to_string(WTERMSIG(status))
                                : name_ + " failed with status " + std::to_string(WEXITSTATUS(status));
    return false;
}

void ChildProcess::kill(int signal) {
    if (pid_ < 0) {
        return;
    }
    ::kill(pid_, signal);
    // The empty loop only retries an interrupted waitpid; the status is not kept.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped();
}

void ChildProcess::reaped() {
    emergency_cleanup::removeProcess(cleanupSlot_);
    cleanupSlot_ = -1;
    pid_ = -1;
}
