// Graphics: the application's one window and OpenGL context, and everything
// drawn through it: render state and matrices, primitives, the camera, the lens
// flare and screen effects. The implementation is split by concern into the
// graphics_*.cpp files beside this header. At most one Graphics exists.
#pragma once

#include <string>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"

enum GraphicsFlags : unsigned {
    GFX_NICEST = 0x01,
    GFX_FASTEST = 0x02,
    GFX_VSYNC = 0x10,
    GFX_POPUP = 0x20,
    GFX_CENTERED = 0x40,
    GFX_EXTENSIONS = 0x100,
};

// Shows a system-modal error box captioned with the engine's banner.
void errorBox(const std::string& message);

class Graphics {
public:
    static constexpr unsigned GLYPH_LIST_BASE = 1000;

    // ---- creation, window, bitmap text (graphics.cpp) ----
    Graphics();
    Graphics(const std::string& title, int iconId, unsigned width, unsigned height, int bitsPerPixel,
             unsigned refreshRate, int depthBits, int stencilBits, int samples, bool windowed, unsigned flags);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    unsigned getWidth() const { return width; }
    unsigned getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    int getRefreshRate() const { return refreshRate; }
    std::string getVendor() const { return vendor; }
    std::string getVersion() const { return version; }
    std::string getRenderer() const { return renderer; }

    int printText(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void drawText(int x, int y, const std::string& text);
    int textWidth(const std::string& text) const;
    int showCursor(bool on);

    // ---- clock and frame presentation (graphics_present.cpp) ----
    void presentFrame();
    float getFrameRate() const;
    float getMinFrameRate() const;
    float getMaxFrameRate() const;
    float getAverageFrameRate() const;
    void resetFrameRate();

    // ---- render state and matrices (graphics_state.cpp) ----

    // ---- primitives and shapes (graphics_primitives.cpp) ----

    // ---- camera (graphics_camera.cpp) ----

    // ---- lens flare (graphics_flare.cpp) ----

    // ---- screen effects and projection tools (graphics_screen.cpp) ----

private:
    unsigned width = 0;
    unsigned height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
    bool windowed = true;
    bool vsync = false;
    std::string vendor;
    std::string version;
    std::string renderer;

    // Camera state, given its initial values by the constructor.
    float mouseSpeed = 0.0005f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    Quaternion orientation = Quaternion::IDENTITY;
    Vector3 position = Vector3::ZERO;
    bool fixedUp = true;
    Vector3 upAxis = Vector3::AXIS_Y;
    Matrix4 viewMatrix = Matrix4::IDENTITY;
};
