#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>

namespace platform {

namespace {

constexpr int WATCHED[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t noted = 0;
bool watching = false;
// What each watched signal did before, for resetInterrupts.
struct sigaction before[std::size(WATCHED)];

// Runs on whichever thread the kernel picked; it only notes the first signal.
void note(int signal) {
    if (noted == 0) {
        noted = signal;
    }
}

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Blocking calls resume: the frame loop looks at the note between frames.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void watchInterrupts() {
    if (watching) {
        return;
    }
    for (std::size_t i = 0; i < std::size(WATCHED); ++i) {
        sigaction(WATCHED[i], nullptr, &before[i]);
        // A signal ignored on entry stays ignored, as the shell meant it:
        // a job started in the background of a script is not Ctrl-C's.
        if (before[i].sa_handler != SIG_IGN) {
            setAction(WATCHED[i], note);
        }
    }
    watching = true;
}

int interruptSignal() { return noted; }

void endIfInterrupted() {
    const int signal = noted;
    if (signal == 0) {
        return;
    }
    std::fflush(nullptr);
    setAction(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Not reached: the default action of every watched signal ends the process.
    _exit(128 + signal);
}

void resetInterrupts() {
    if (watching) {
        for (std::size_t i = 0; i < std::size(WATCHED); ++i) {
            sigaction(WATCHED[i], &before[i], nullptr);
        }
    }
    noted = 0;
    watching = false;
}

}  // namespace platform
