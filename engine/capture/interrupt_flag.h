// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a capture. The engine notes
// them (platform/interrupts.h) and the demo's run loop ends at the next
// frame; the capture then removes its partial output, ends ffmpeg and any
// private display, and ends as the signal would have ended it (status 128 +
// the signal: 130, 143, 129), as the player does. Whatever waits for room in
// a queue looks at the note too and gives up. The interrupt watchdog
// (interrupt_watchdog.h) makes sure of the end when something cannot look.
#pragma once

namespace interrupt_flag {

// From now on the signals are noted instead of ending the process at once.
void install();
bool raised();
// The signal noted, 0 if none.
int signal();
// Ends the process with the noted signal's default action, at once: no
// buffers are flushed, no locks taken. Returns only when none was noted.
void endWithSignal();

}  // namespace interrupt_flag
