/*
 * Starts one helper program with posix_spawnp and keeps its pid until the child is reaped. It can
 * also connect a new pipe to the child's standard input. start notes the pid with
 * emergency_cleanup. Both wait and kill reap the child and then call reaped(), which drops that
 * note and sets pid_ back to -1, so a later kill or the destructor does nothing. wait before a
 * successful start reports an error instead of blocking.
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

// Passed to the child so it inherits the environment as it stands at spawn time, including
// variables set earlier with setenv.
extern char** environ;

namespace {

// A pipe whose ends are above the standard descriptors (which a capture run
// with one of them closed could otherwise get), close-on-exec.
bool pipeAboveStandardDescriptors(int ends[2]) {
    int made[2];
    if (pipe2(made, O_CLOEXEC) != 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        // F_DUPFD_CLOEXEC gives the lowest free descriptor of at least 3. For example, with
        // standard input closed, pipe2 may return 0 and 3; the copies then land on 4 and 5, and
        // the originals are closed.
        ends[i] = fcntl(made[i], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(made[i]);
    }
    // The originals are already closed whatever happened, so only a copy that succeeded needs
    // closing.
    if (ends[0] < 0 || ends[1] < 0) {
        for (int i = 0; i < 2; ++i) {
            if (ends[i] >= 0) {
                close(ends[i]);
            }
        }
        return false;
    }
    return true;
}

}  // namespace

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& arguments, int* input, std::string& error, bool quiet) {
    int ends[2] = {-1, -1};
    // Without input, ends stays {-1, -1} and no pipe is made.
    if (input != nullptr && !pipeAboveStandardDescriptors(ends)) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input != nullptr) {
        // Only the read end reaches the child, because the write end is close-on-exec. The child
        // therefore sees end of input once the caller closes its end.
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    }
    if (quiet) {
        // The open must come before the dup2: descriptor 1 becomes /dev/null and is then copied
        // onto 2, so the child's output and errors are both discarded.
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
    // The pointers in argv point into the strings in arguments, which outlive this call; arguments
    // must not be empty. posix_spawnp returns an error number instead of setting errno, hence
    // strerror(spawned) below.
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (input != nullptr) {
        // The parent closes the read end whether or not the spawn worked, since only the child
        // reads from it.
        close(ends[0]);
    }
    if (spawned != 0) {
        pid_ = -1;
        error = "cannot run " + arguments[0] + ": " + std::strerror(spawned);
        if (input != nullptr) {
            close(ends[1]);
        }
        return false;
    }
    if (input != nullptr) {
        *input = ends[1];
    }
    name_ = arguments[0];
    // When every slot is taken this is -1, and the child is then ended only by wait, kill or the
    // destructor. removeProcess(-1) does nothing.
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
    // Runs even when waitpid failed, so the pid is never signalled later by the emergency cleanup.
    reaped();
    if (done < 0) {
        error = std::string("lost " + name_ + ": ") + std::strerror(errno);
        return false;
    }
    // Only exit status 0 counts as success. For example, exit(1) gives "failed with status 1", and
    // an end by SIGTERM gives "killed by signal 15".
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
    // Blocks until the child has ended, retrying when a signal interrupts the wait, so the child
    // is reaped before this returns.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped();
}

void ChildProcess::reaped() {
    emergency_cleanup::removeProcess(cleanupSlot_);
    cleanupSlot_ = -1;
    pid_ = -1;
}
