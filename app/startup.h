// Start-up and shutdown of the demo: engine objects made and destroyed in a
// fixed order. A failing step is reported and ends the process with the
// status its constructor threw.
#pragma once

// The engine's failure status, as its constructors throw it: 255 to a shell.
constexpr int FAILURE_STATUS = -1;

void startUp();
// Safe with any subset of the objects present.
void shutDown();
// What every scene starts from: nothing is depth-tested or written to the
// depth buffer for the whole run, and everything is textured unless a pass
// says otherwise. The last step of startUp.
void setInitialRenderState();
// An "Error!" box with the message, the shutdown, and the end of the process
// with that status: how every failure of the demo ends.
[[noreturn]] void endWithError(const char* message, int status);
