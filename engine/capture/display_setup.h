// Where the capture's GL window lives. With a display (DISPLAY or
// WAYLAND_DISPLAY set) it is an ordinary window there. Without one, SDL's
// offscreen driver gives a GL context over EGL with no server at all (with
// llvmpipe the back buffer keeps its content across swaps, as the demo
// needs); only when that cannot make a GL context is a private Xvfb started,
// for the length of the run. A video driver chosen through SDL_VIDEODRIVER is
// left as it is.
#pragma once

#include <csignal>
#include <string>

#include "child_process.h"

class DisplaySetup {
public:
    DisplaySetup() = default;
    // Stops a private server, letting it remove its socket and lock file.
    ~DisplaySetup();
    DisplaySetup(const DisplaySetup&) = delete;
    DisplaySetup& operator=(const DisplaySetup&) = delete;

    // Chooses, and starts a server when needed; false with the reason.
    bool prepare(std::string& error);
    // How frames are rendered, for the summary: "display", "offscreen", "Xvfb".
    const std::string& kind() const { return kind_; }
    // Stops a private server now (the destructor does it otherwise).
    void stop();

private:
    bool startXvfb(std::string& error);

    std::string kind_;
    // Ended with SIGTERM, which lets it remove its socket and lock file.
    ChildProcess xvfb_{SIGTERM};
};
