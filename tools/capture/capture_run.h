// The capture program: the demo's start-up, run and shutdown (startup.h,
// run.h), driven on a virtual clock with the music rendered offline, each
// frame read back and written out. Returns the exit status.
#pragma once

int runCapture(int argc, char** argv);
