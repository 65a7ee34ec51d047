// What must not outlive the capture however it ends: the temporary files it
// is writing and the programs it started (ffmpeg, a private Xvfb). Each is
// noted here while it exists, in fixed slots that a signal handler can read
// without taking a lock or allocating, so that a crash, an abort or an
// interruption whose threads are stuck can still remove and stop them all.
#pragma once

#include <sys/types.h>

#include <string>

namespace emergency_cleanup {

// Notes a file to remove; returns its slot, or -1 when every slot is taken
// (the file is then only removed by the ordinary paths).
int addFile(const std::string& path);
void removeFile(int slot);
// Notes a child process to end with `signal`; returns its slot or -1.
int addProcess(pid_t pid, int signal);
void removeProcess(int slot);

// Removes every file noted and signals every process noted. Safe to call
// from a signal handler, and more than once.
void run();

// On SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: run(), then the signal's
// default action, so that the process still ends as the crash would have.
void installCrashHandlers();

}  // namespace emergency_cleanup
