/*
 * Wraps the platform's interrupt note: install starts noting, raised and signal read it, and
 * endWithSignal ends the process through the noted signal's own default action.
 */
#include "interrupt_flag.h"

#include <signal.h>
#include <unistd.h>

#include "platform/interrupts.h"

namespace interrupt_flag {

void install() { platform::watchInterrupts(); }

bool raised() { return platform::interruptSignal() != 0; }

int signal() { return platform::interruptSignal(); }

void endWithSignal() {
    const int noted = platform::interruptSignal();
    if (noted == 0) {
        return;
    }
    // The handler is reset to the default and the signal unblocked before raise, so the raise
    // cannot reach an installed handler or stay pending.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(noted, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, noted);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(noted);
    // Not reached: the default action of every signal noted ends the process.
    _exit(128 + noted);
}

}  // namespace interrupt_flag
