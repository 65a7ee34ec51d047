// A hidden SDL window with an OpenGL context made current, for benchmarks that
// time GL work without the rest of the Graphics module. Needs a display.
#pragma once

#include <SDL.h>

class HiddenGlWindow {
public:
    HiddenGlWindow(const char* title, int width, int height) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
    }
    ~HiddenGlWindow() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

    bool ok() const { return context != nullptr; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};
