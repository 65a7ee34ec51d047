// The display guard: a small process of its own that puts the desktop's
// display mode back if the program ends without doing it itself, however it
// ends (a crash, SIGKILL, an abort inside a library).
//
// Why a process: a program that crashed cannot be trusted to run anything
// more, and a killed one runs nothing at all. So before the mode changes, the
// guard is forked from a sound state; it records the X server's screen size
// and the configuration of every CRTC (RandR 1.2) over a connection of its
// own and then waits on a socket shared with the program. The program says
// "restored" when it has put the mode back itself, and the guard leaves. If
// the socket closes without that word (the kernel closes it when the program
// dies, whatever killed it), the guard sets the recorded configuration again
// wherever it differs, and leaves.
//
// The guard is detached from the terminal (its own session, signals ignored):
// Ctrl-C, which reaches the program's whole process group, must not end it
// first. It keeps no descriptor of the program's but its socket, so the
// program's window, pipes and files close when the program dies.
#pragma once

#include <sys/types.h>

namespace platform {

class DisplayGuard {
public:
    DisplayGuard() = default;
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // Starts a guard for the X display named (null: $DISPLAY) and waits until
    // it has recorded the configuration. False when there is no X display, no
    // RandR 1.2 or the guard could not start: the mode change then goes ahead
    // unguarded, as before.
    bool start(const char* displayName);
    // The program has put the desktop back itself: the guard leaves without
    // touching the display.
    void dismiss();
    bool active() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int socket_ = -1;
};

}  // namespace platform
