// Frame-exact capture of an Ostrel program: the program runs as it always
// does, but on a virtual clock that moves exactly one frame per frame drawn,
// with its music rendered offline in step; each finished frame is read back
// before its swap and written, with its share of the sound, to an MP4, a
// PNG sequence (plus audio.wav) or one PNG. It needs no display server and
// no sound device, and leaves no partial file or helper process behind,
// whatever ends it.
//
// A program offers it from its main:
//
//   int main(int argc, char** argv) {
//       if (Ostrel::capture::requested(argc, argv)) {
//           return Ostrel::capture::run(argc, argv, {"my_effect", [] { MyEffect().run(); }});
//       }
//       ...
//   }
//
// and `my_effect --capture --fps 30 --end 10 -o clip.mp4` renders it
// (`my_effect --capture --help` lists the options).
#pragma once

#include <functional>
#include <string>

namespace Ostrel::capture {

struct Program {
    // Names the outputs written when no -o is given: NAME.mp4,
    // NAME-frames/ or NAME-frame.png.
    std::string name;
    // The program from start-up to shutdown, as its main runs it: makes its
    // System and the rest, runs the loop, tears down. The capture ends the
    // loop through System::quit after the last frame asked for. A status
    // thrown as an int (as the engine's constructors throw it), an
    // exception, an error box or a call to std::exit is a failure: nothing
    // is written.
    std::function<void()> run;
    // Optional: after a complete capture, a remark on how the program ended
    // (empty for none), printed before the summary.
    std::function<std::string()> remark = nullptr;
    // Optional: how long the program runs by itself, in seconds, for the
    // progress display of a capture without --end (0: not known).
    double expectedSeconds = 0.0;
};

// True when the program's first argument is "--capture".
bool requested(int argc, char** argv);

// Parses the capture's options from argv (after "--capture" when that comes
// first), renders the program and returns the status for main to return:
// 0 written, 1 the capture failed, 2 bad options or an unwritable output
// path, or the status the program itself failed with. Ctrl-C, SIGTERM or
// SIGHUP remove the partial output and end the process by that signal.
int run(int argc, char** argv, const Program& program);

}  // namespace Ostrel::capture
