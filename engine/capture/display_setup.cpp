/*
 * Chooses where the capture's GL window is shown, by setting the environment variables that SDL
 * reads. prepare tries, in order, an explicit SDL_VIDEODRIVER, an existing display, and SDL's
 * offscreen driver probed with a real GL context. Last comes a private Xvfb on the first free
 * display number, which prepare waits on until its socket appears. kind_ records the choice. The
 * Xvfb child is ended with SIGTERM by stop or the destructor, which do nothing when no server was
 * started.
 */
#include "display_setup.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// An empty value counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Makes and drops a hidden GL window with the video driver SDL_VIDEODRIVER names.
bool glWindowWorks() {
    // The SDL_QuitSubSystem below undoes this init whether or not a GL context could be made.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    bool works = false;
    if (SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            works = true;
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return works;
}

bool displayFree(int number) {
    const std::string n = std::to_string(number);
    // A number is free only when neither its lock file nor its socket exists.
    return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0 && access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0;
}

}  // namespace

DisplaySetup::~DisplaySetup() { stop(); }

void DisplaySetup::stop() { xvfb_.kill(SIGTERM); }

bool DisplaySetup::prepare(std::string& error) {
    if (isSet("SDL_VIDEODRIVER")) {
        kind_ = std::getenv("SDL_VIDEODRIVER");
        return true;
    }
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) {
        kind_ = "display";
        return true;
    }
    // Set before the probe, because SDL reads the driver from the environment when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (glWindowWorks()) {
        kind_ = "offscreen";
        return true;
    }
    // Cleared so that later SDL use picks its default driver, which reaches the Xvfb server
    // through DISPLAY.
    unsetenv("SDL_VIDEODRIVER");
    return startXvfb(error);
}

bool DisplaySetup::startXvfb(std::string& error) {
    // Display numbers well above those people use; the first free one.
    constexpr int FIRST_DISPLAY = 140;
    constexpr int LAST_DISPLAY = 400;
    constexpr auto DEADLINE = std::chrono::seconds(10);
    int number = FIRST_DISPLAY;
    // For example, with :140 and :141 taken, the loop stops at 142.
    while (number <= LAST_DISPLAY && !displayFree(number)) {
        ++number;
    }
    if (number > LAST_DISPLAY) {
        error = "no display, no offscreen GL, and no free display number for Xvfb";
        return false;
    }
    const std::string display = ":" + std::to_string(number);
    if (!xvfb_.start({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, nullptr, error, true)) {
        error = "no display and no offscreen GL; " + error;
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + DEADLINE;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // The socket appears once Xvfb accepts clients. Polling every 20 ms within 10 seconds allows
    // about 500 checks.
    while (access(socket.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > until) {
            // This uses the default SIGKILL, not the SIGTERM of stop().
            xvfb_.kill();
            error = "Xvfb did not start on " + display;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // DISPLAY is set only once the server can be reached.
    setenv("DISPLAY", display.c_str(), 1);
    kind_ = "Xvfb " + display;
    return true;
}
