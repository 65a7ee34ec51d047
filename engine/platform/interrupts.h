// Interruptions from outside the program: Ctrl-C in the terminal (SIGINT),
// SIGTERM and a closed terminal (SIGHUP). Once watched, each only notes that
// the program was asked to stop: the run loop ends at the next frame boundary,
// everything is torn down as after Escape (the desktop's display mode among
// it), and endIfInterrupted then ends the process as the signal would have,
// so that a shell or a script sees what happened (status 128 + the signal:
// 130, 143, 129).
//
// Until watchInterrupts is called the signals keep their default action: a
// program killed at its question box or while loading has nothing of its own
// to tear down (the display guard puts the desktop's mode back).
#pragma once

namespace platform {

// Installs the handlers; calling it again changes nothing. Signals that
// arrive later are noted and held, a second one included: a shutdown under
// way is never cut short.
void watchInterrupts();
// The first signal noted since the handlers were installed, 0 if none.
int interruptSignal();
// When a signal was noted: its default action is restored and it is raised
// again, which ends the process. Otherwise returns at once.
void endIfInterrupted();
// Forgets a noted signal and puts back the actions the signals had before
// watchInterrupts (tests).
void resetInterrupts();

}  // namespace platform
