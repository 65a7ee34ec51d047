// Creation and destruction of the window and its OpenGL context, the window's
// event handler, the engine's error box and the built-in bitmap text.
#include "graphics/graphics.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdarg>
#include <cstdio>

#include "graphics/clock.h"
#include "graphics/graphics_internal.h"
#include "graphics/window_procedure.h"
#include "platform/bitmap_font.h"
#include "platform/platform.h"
#include "system/system.h"

#ifndef GL_MULTISAMPLE_ARB
// Supplied for headers that lack it; glEnable below uses it when multisampling is asked for.
#define GL_MULTISAMPLE_ARB 0x809D
#endif

namespace graphics_detail {

// Set only at the end of a successful construction and cleared by the destructor. It gates Resize
// handling and refuses a second Graphics while one exists.
bool created = false;
// Kept current by Resize events once the window is created; drawableHeight() reads screenHeight.
unsigned screenWidth = 0;
unsigned screenHeight = 0;
GLUquadric* quadric = nullptr;
// The entry points stay null until loaded; the destructor resets them so that a later Graphics
// starts from nothing.
BlendEquationFn glBlendEquationFn = nullptr;
PointParameterfFn glPointParameterfFn = nullptr;
PointParameterfvFn glPointParameterfvFn = nullptr;
ActiveTextureFn glActiveTextureFn = nullptr;
MultiTexCoord2fFn glMultiTexCoord2fFn = nullptr;
ActiveTextureFn glClientActiveTextureFn = nullptr;
LockArraysFn glLockArraysFn = nullptr;
UnlockArraysFn glUnlockArraysFn = nullptr;

// Given to the window as its procedure at creation; the platform layer delivers the window's
// events here.
void windowProcedure(const platform::Event& event) {
    switch (event.type) {
    case platform::EventType::Resize:
        // Sizes reported while the window is still being made describe a
        // context that is not ready yet.
        if (created) {
            glViewport(0, 0, event.width, event.height);
            screenWidth = static_cast<unsigned>(event.width);
            screenHeight = static_cast<unsigned>(event.height);
        }
        break;
    // Timers are passed on by id to the system's timer dispatch.
    case platform::EventType::Timer: Ostrel::System::dispatchTimer(event.timerId); break;
    case platform::EventType::CloseRequest:  // not closable from its frame: Escape is the way out
    case platform::EventType::KeyDown:
    case platform::EventType::KeyUp: break;
    }
}

}  // namespace graphics_detail

using namespace graphics_detail;

namespace {

constexpr const char* ENGINE_BANNER = "Ostrel v0.5 (July 2009)";
constexpr int MIN_DEVIL_VERSION = 168;
// One display list per code from 0 to 254.
constexpr int FONT_GLYPHS = 255;

// The Graphics that made the window; only it tears the window down.
const Graphics* owner = nullptr;
// Set when the swap-control entry point was loaded with the extensions.
bool swapControlLoaded = false;

// Turns a failed display-mode change into the text of the error box; Ok and Failed, like any other
// value, get the generic text.
const char* displayChangeReason(platform::DisplayChange change) {
    switch (change) {
    case platform::DisplayChange::BadFlags: return "Bad flags...";
    case platform::DisplayChange::BadMode: return "Bad mode...";
    case platform::DisplayChange::BadParam: return "Bad parameter...";
    case platform::DisplayChange::NotUpdated: return "Can't write to registry...";
    case platform::DisplayChange::Ok:
    case platform::DisplayChange::Failed: break;
    }
    return "Unknown reason...";
}

// The address is only cast to the given function type; whether it is callable rests on the version
// or extension check made before each lookup.
template <typename Fn>
Fn entryPoint(const char* name) {
    return reinterpret_cast<Fn>(platform::os().glProcAddress(name));
}

// Every entry point the engine calls beyond OpenGL 1.1, fetched only where the
// version or an extension promises it (a lookup alone proves nothing here).
bool loadExtensions() {
    platform::Os& os = platform::os();
    // Without a window there is no context to ask.
    if (!os.windowExists()) {
        return false;
    }
    // Swap control is required; once it is found, the constructor may use it to turn vsync off.
    if (!os.platformExtension("WGL_EXT_swap_control")) {
        errorBox("WGL_EXT_swap_control extension not found!");
        return false;
    }
    swapControlLoaded = true;
    // No extension string means no usable context: this returns false without a box, and the
    // constructor then fails silently.
    if (glGetString(GL_EXTENSIONS) == nullptr) {
        return false;
    }
    // Point parameters are core from OpenGL 1.4 or come with the ARB extension; otherwise the
    // pointers stay null and the check below reports it.
    if (os.glVersionAtLeast(1, 4) || os.glExtension("GL_ARB_point_parameters")) {
        glPointParameterfFn = entryPoint<PointParameterfFn>("glPointParameterf");
        glPointParameterfvFn = entryPoint<PointParameterfvFn>("glPointParameterfv");
    }
    if (glPointParameterfFn == nullptr || glPointParameterfvFn == nullptr) {
        errorBox("One or more point sprites functions not found!");
        return false;
    }
    if (!os.glExtension("GL_ARB_multitexture")) {
        errorBox("GL_ARB_multitexture extension not found!");
        return false;
    }
    // The ARB-suffixed names are the extension's own entry points.
    glActiveTextureFn = entryPoint<ActiveTextureFn>("glActiveTextureARB");
    glMultiTexCoord2fFn = entryPoint<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
    glClientActiveTextureFn = entryPoint<ActiveTextureFn>("glClientActiveTextureARB");
    if (glActiveTextureFn == nullptr || glClientActiveTextureFn == nullptr) {
        errorBox("One or more GL_ARB_multitexture functions not found!");
        return false;
    }
    if (!os.glExtension("GL_EXT_compiled_vertex_array")) {
        errorBox("GL_EXT_compiled_vertex_array extension not found!");
        return false;
    }
    glLockArraysFn = entryPoint<LockArraysFn>("glLockArraysEXT");
    glUnlockArraysFn = entryPoint<UnlockArraysFn>("glUnlockArraysEXT");
    if (glLockArraysFn == nullptr || glUnlockArraysFn == nullptr) {
        errorBox("One or more GL_EXT_complied_vertex_array functions not found!");
        return false;
    }
    return true;
}

// Glyph c of the built-in font in list GLYPH_LIST_BASE + c, drawn at the
// raster position's baseline and advancing it by one cell.
bool compileBitmapFont() {
    // Errors left by earlier calls are drained, so the check at the end reflects only the font's
    // lists.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Glyph rows are byte-packed, so unpacking runs with alignment 1, and the caller's alignment
    // is put back afterwards.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = 0; c < FONT_GLYPHS; ++c) {
        glNewList(Graphics::GLYPH_LIST_BASE + c, GL_COMPILE);
        // Placing the origin at FONT_DESCENT puts the raster position on the baseline; each glyph
        // moves it right by one cell and not vertically.
        glBitmap(platform::FONT_CELL_WIDTH, platform::FONT_CELL_HEIGHT, 0.0f, platform::FONT_DESCENT,
                 platform::FONT_CELL_WIDTH, 0.0f, platform::fontGlyph(static_cast<unsigned char>(c)));
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return glGetError() == GL_NO_ERROR;
}

void setInitialState(unsigned width, unsigned height, int stencilBits, unsigned flags) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(0);
    // The stencil buffer is cleared only when one was asked for.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT |
            (stencilBits != 0 ? GL_STENCIL_BUFFER_BIT : 0));

    const GLfloat fogColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Fog parameters are set, but fog itself is left off; density matters only to the exponential
    // modes, not to the linear one chosen here.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_DENSITY, 0.2f);
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 1000.0f);

    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    const GLenum hints[] = {GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT,
                            GL_PERSPECTIVE_CORRECTION_HINT, GL_FOG_HINT};
    // GFX_NICEST wins when both flags are set; with neither, the driver's defaults stay.
    if (flags & GFX_NICEST) {
        for (GLenum hint : hints) glHint(hint, GL_NICEST);
    } else if (flags & GFX_FASTEST) {
        for (GLenum hint : hints) glHint(hint, GL_FASTEST);
    }

    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 45° vertical field; width and height are nonzero (the constructor checked), so 800 × 600
    // gives an aspect of 1.333.
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Undoes what a failed construction made, newest first.
void releaseWindow() {
    platform::Os& os = platform::os();
    // The quadric exists only once construction got far enough; the context goes before the window
    // it was made for.
    if (quadric != nullptr) {
        gluDeleteQuadric(quadric);
        quadric = nullptr;
    }
    os.destroyContext();
    os.destroyWindow();
}

// Used before any window exists: shows the message, if any, and throws -1.
[[noreturn]] void fail(const char* message) {
    if (message != nullptr) {
        errorBox(message);
    }
    throw -1;
}

// Also tears down what the window part of construction made, for failures after createWindow.
[[noreturn]] void failWithWindow(const char* message) {
    if (message != nullptr) {
        errorBox(message);
    }
    releaseWindow();
    throw -1;
}

}  // namespace

// System-modal, with one OK button and an error icon; the caption is the engine banner.
void errorBox(const std::string& message) {
    platform::Dialog dialog;
    dialog.caption = ENGINE_BANNER;
    dialog.text = message;
    dialog.buttons = platform::DialogButtons::Ok;
    dialog.icon = platform::DialogIcon::Error;
    dialog.systemModal = true;
    platform::os().showDialog(dialog);
}

// screenHeight follows Resize events, so this is the current height, not the one asked for.
unsigned drawableHeight() { return screenHeight; }

// A default-constructed Graphics owns no window, so its destructor does nothing.
Graphics::Graphics() = default;

// Checks the arguments before anything is changed and switches the display mode for fullscreen. It
// then makes the window, the context, the required entry points, the bitmap font and the initial
// GL state, and starts DevIL. Failures throw -1, most after an error box, and those after the
// window exists release it first.
Graphics::Graphics(const std::string& title, int iconId, unsigned width, unsigned height, int bitsPerPixel,
                   unsigned refreshRate, int depthBits, int stencilBits, int samples, bool windowed, unsigned flags) {
    platform::Os& os = platform::os();
    // Only one Graphics may exist at a time: a second is refused without a box.
    if (created) {
        fail(nullptr);
    }
    if (width == 0 || height == 0) {
        fail("Invalid window size! Renderer not created...");
    }
    if (bitsPerPixel != 16 && bitsPerPixel != 32) {
        fail("Invalid bit-per-pixel! Renderer not created...");
    }
    // GFX_VSYNC with a rate from 60 to 200 turns vsync on; with another nonzero rate it fails;
    // with rate 0 vsync stays off. So 75 Hz means on, and 50 Hz means a failure.
    if ((flags & GFX_VSYNC) && refreshRate >= 60 && refreshRate <= 200) {
        vsync = true;
    } else if ((flags & GFX_VSYNC) && refreshRate != 0) {
        fail("Invalid vertical frequency! Renderer not created...");
    } else {
        vsync = false;
    }

    if (!windowed) {
        const platform::DisplayChange change = os.changeDisplayMode(width, height, bitsPerPixel, refreshRate);
        if (change != platform::DisplayChange::Ok) {
            char message[256];
            std::snprintf(message, sizeof message, "Fullscreen mode not supported! (%dx%dx%d)\n%s",
                          static_cast<int>(width), static_cast<int>(height), bitsPerPixel, displayChangeReason(change));
            fail(message);
        }
        // In fullscreen the rate asked for is recorded; in a window it is read from the display
        // after creation.
        this->refreshRate = static_cast<int>(refreshRate);
    }

    platform::WindowDesc desc;
    desc.title = title;
    desc.iconId = iconId;
    desc.width = width;
    desc.height = height;
    desc.fullscreen = !windowed;
    // Fullscreen windows are always popups; a window is a popup only with GFX_POPUP.
    desc.popup = !windowed || (flags & GFX_POPUP);
    desc.topmost = true;
    if (windowed && (flags & GFX_CENTERED)) {
        int screenW = 0, screenH = 0;
        os.screenSize(screenW, screenH);
        // Centred on the screen: an 800-wide window on a 1920-wide screen starts at x 560. A
        // window larger than the screen gets a negative position.
        desc.x = (screenW - static_cast<int>(width)) / 2;
        desc.y = (screenH - static_cast<int>(height)) / 2;
    } else if (windowed) {
        desc.useDefaultPosition = true;
    }
    desc.format.colorBits = bitsPerPixel;
    desc.format.depthBits = depthBits;
    desc.format.stencilBits = stencilBits;
    desc.format.samples = samples;
    desc.procedure = windowProcedure;
    if (!os.createWindow(desc)) {
        fail("Can't create window!");
    }
    if (windowed) {
        this->refreshRate = os.displayRefresh();
    }
    // The cursor is put at the window's centre.
    os.setCursorPos(static_cast<int>(width / 2), static_cast<int>(height / 2));

    if (!os.createContext()) {
        failWithWindow("SetPixelFormat() failed!");
    }
    // glBlendEquation is required, and is available from OpenGL 1.4 or with either extension;
    // without that promise the pointer stays null and construction fails.
    if (os.glVersionAtLeast(1, 4) || os.glExtension("GL_ARB_imaging") || os.glExtension("GL_EXT_blend_minmax")) {
        glBlendEquationFn = entryPoint<BlendEquationFn>("glBlendEquation");
    }
    if (glBlendEquationFn == nullptr) {
        failWithWindow("glBlendEquation not found!");
    }

    // Multisampling needs the extension and a pixel format that actually got samples.
    if (samples != 0) {
        if (!os.platformExtension("WGL_ARB_multisample")) {
            failWithWindow("WGL_ARB_multisample extension not found!");
        }
        if (os.contextFormat().samples == 0) {
            failWithWindow("wglChoosePixelFormat() failed!");
        }
        glEnable(GL_MULTISAMPLE_ARB);
    }

    // loadExtensions() shows its own boxes, so no message is added here.
    if ((flags & GFX_EXTENSIONS) && !loadExtensions()) {
        failWithWindow(nullptr);
    }
    // Vsync is turned off only where swap control was loaded; with vsync asked for, the interval
    // is left as the driver sets it.
    if (!vsync && swapControlLoaded) {
        os.setSwapInterval(0);
    }

    // The lists need a current context, so the font is compiled only after the context exists.
    if (!compileBitmapFont()) {
        failWithWindow("wglUseFontBitmaps() failed!");
    }
    setInitialState(width, height, stencilBits, flags);

    quadric = gluNewQuadric();
    gluQuadricNormals(quadric, (flags & GFX_FASTEST) ? GLU_FLAT : GLU_SMOOTH);
    glFinish();

    // The DevIL version is checked before ilInit(). Loaded images get their origin at the lower
    // left, the row order that OpenGL textures use.
    if (ilGetInteger(IL_VERSION_NUM) < MIN_DEVIL_VERSION) {
        failWithWindow(">> Graphics: DevIL version is different...\nRenderer not created!\n");
    }
    ilInit();
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    iluInit();

    mouseSpeed = 0.0005f;
    yaw = pitch = roll = 0.0f;
    orientation = Quaternion::IDENTITY;
    position = Vector3::ZERO;
    fixedUp = true;
    upAxis = Vector3::AXIS_Y;
    viewMatrix = Matrix4::IDENTITY;

    // Set here as well, because Resize events during creation were ignored.
    screenWidth = width;
    screenHeight = height;
    this->width = width;
    this->height = height;
    this->bitsPerPixel = bitsPerPixel;
    this->windowed = windowed;

    // glGetString may return null; the strings are then empty.
    const auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    version = text(GL_VERSION);
    vendor = text(GL_VENDOR);
    renderer = text(GL_RENDERER);

    // Time 0 is when the window is shown. owner and created are set last, so a throw earlier
    // leaves the shared state unowned.
    os.showWindow();
    Clock::reset();
    owner = this;
    created = true;
}

// Only the Graphics that made the window tears it down. It releases the window, shows the cursor,
// restores the display mode after fullscreen, and clears the shared state so that a new Graphics
// can be made.
Graphics::~Graphics() {
    if (owner != this) {
        return;
    }
    platform::Os& os = platform::os();
    releaseWindow();
    os.showCursor(true);
    if (!windowed && !os.restoreDisplayMode()) {
        errorBox("Error while restoring screen from fullscreen mode, sorry...");
    }
    glBlendEquationFn = nullptr;
    glPointParameterfFn = nullptr;
    glPointParameterfvFn = nullptr;
    glActiveTextureFn = nullptr;
    glMultiTexCoord2fFn = nullptr;
    glClientActiveTextureFn = nullptr;
    glLockArraysFn = nullptr;
    glUnlockArraysFn = nullptr;
    swapControlLoaded = false;
    owner = nullptr;
    created = false;
}

// Returns 0 for a null format and for empty or failed formatting; otherwise the number of
// characters drawn, at most 1023. A 1500-character text draws 1023 characters and returns 1023.
int Graphics::printText(int x, int y, const char* format, ...) {
    if (format == nullptr) {
        return 0;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    const int formatted = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (formatted <= 0) {
        return 0;
    }
    // Longer texts are cut to what the buffer holds.
    const int length = formatted < static_cast<int>(sizeof text) ? formatted : static_cast<int>(sizeof text) - 1;
    // With the list base set, each byte c of the text calls glyph list GLYPH_LIST_BASE + c.
    glListBase(GLYPH_LIST_BASE);
    glRasterPos2i(x, y);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    return length;
}

void Graphics::drawText(int x, int y, const std::string& text) {
    glListBase(GLYPH_LIST_BASE);
    glRasterPos2i(x, y);
    // Unlike printText, the whole string is drawn with no length limit.
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

int Graphics::textWidth(const std::string& text) const {
    // Every glyph is one cell wide, so the width is the cell width times the byte count.
    return platform::FONT_CELL_WIDTH * static_cast<int>(text.size());
}

// Returns what the platform reports.
int Graphics::showCursor(bool on) { return platform::os().showCursor(on); }
