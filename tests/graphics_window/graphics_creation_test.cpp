// Creating and destroying the window and its context: the validation messages,
// the single instance, the window asked of the OS layer, the initial OpenGL and
// image-library state, resizes, and the bitmap text.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <IL/il.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_internal.h"
#include "graphics/window_procedure.h"
#include "platform/bitmap_font.h"
#include "support/gl_test.h"
#include "support/recorded_dialogs_os.h"

namespace {

// Every refusal dialog's caption is compared against this exact text.
constexpr const char* BANNER = "Ostrel v0.5 (July 2009)";

// The real layer, with the display-mode change scripted (a test must never
// switch a real display), the window description and swap intervals recorded,
// and optionally a resize delivered while the window is being shown, before
// the Graphics is finished.
class CreationOs : public RecordedDialogsOs {
public:
    // This is the scripted result of each display-mode change. displayChanges counts the calls, so
    // a test can tell whether validation stopped before the display was touched.
    platform::DisplayChange displayChange = platform::DisplayChange::BadMode;
    int displayChanges = 0;
    std::vector<platform::WindowDesc> windows;
    std::vector<int> swapIntervals;
    bool resizeWhileShowing = false;
    // Xvfb's GLX cannot set a swap interval; a test can pretend it can.
    bool swapControl = false;

    platform::DisplayChange changeDisplayMode(unsigned, unsigned, int, unsigned) override {
        ++displayChanges;
        return displayChange;
    }
    bool createWindow(const platform::WindowDesc& desc) override {
        windows.push_back(desc);
        return SdlOs::createWindow(desc);
    }
    bool platformExtension(const char* name) override {
        // When swapControl is set, this reports the swap-control extension in addition to whatever
        // the real layer supports.
        return (swapControl && std::string(name) == "WGL_EXT_swap_control") || SdlOs::platformExtension(name);
    }
    bool setSwapInterval(int interval) override {
        swapIntervals.push_back(interval);
        return SdlOs::setSwapInterval(interval);
    }
    void showWindow() override {
        SdlOs::showWindow();
        // The 640x480 resize arrives while the Graphics constructor is still running.
        // ResizesCountOnlyOnceTheGraphicsIsMade expects it to leave no trace.
        if (resizeWhileShowing && procedure != nullptr) {
            platform::Event event;
            event.type = platform::EventType::Resize;
            event.width = 640;
            event.height = 480;
            procedure(event);
        }
    }
};

// The defaults describe a windowed request that succeeds, so each test changes only what it
// examines.
struct Request {
    unsigned width = 1024;
    unsigned height = 768;
    int bitsPerPixel = 32;
    unsigned refreshRate = 60;
    bool windowed = true;
    unsigned flags = GFX_NICEST | GFX_POPUP;
};

std::unique_ptr<Graphics> create(const Request& r) {
    return std::make_unique<Graphics>("creation test", 100, r.width, r.height, r.bitsPerPixel, r.refreshRate, 16, 0, 0,
                                      r.windowed, r.flags);
}

// The status a failed construction throws, or 0 when it succeeds.
int statusOf(const Request& r) {
    try {
        create(r);
    } catch (int status) {
        return status;
    }
    return 0;
}

class GraphicsCreationTest : public ::testing::Test {
protected:
    // Each test gets a fresh recorder, so dialogs, windows and counters never carry over between
    // tests.
    CreationOs os;
};

struct FailureCase {
    const char* what;
    Request request;
    platform::DisplayChange displayChange;
    const char* message;
};

TEST_F(GraphicsCreationTest, EachRefusalShowsItsMessageAndThrows) {
    const auto req = [](unsigned w, unsigned h, int bpp, unsigned hz, bool windowed, unsigned flags) {
        return Request{w, h, bpp, hz, windowed, flags};
    };
    const platform::DisplayChange ok = platform::DisplayChange::Ok;
    // The cases with an Ok display change must fail validation. The others are fullscreen requests
    // that reach changeDisplayMode, and the scripted result picks the message's second line, with
    // the requested size and depth in the first.
    const FailureCase cases[] = {
        {"width 0", req(0, 768, 32, 60, false, 0), ok, "Invalid window size! Renderer not created..."},
        {"height 0", req(1024, 0, 32, 60, false, 0), ok, "Invalid window size! Renderer not created..."},
        {"24 bits", req(1024, 768, 24, 60, false, 0), ok, "Invalid bit-per-pixel! Renderer not created..."},
        {"vsync 59", req(1024, 768, 32, 59, true, GFX_VSYNC), ok,
         "Invalid vertical frequency! Renderer not created..."},
        {"vsync 201", req(1024, 768, 32, 201, true, GFX_VSYNC), ok,
         "Invalid vertical frequency! Renderer not created..."},
        {"bad flags", req(1024, 768, 32, 60, false, 0), platform::DisplayChange::BadFlags,
         "Fullscreen mode not supported! (1024x768x32)\nBad flags..."},
        {"bad mode", req(800, 600, 16, 60, false, 0), platform::DisplayChange::BadMode,
         "Fullscreen mode not supported! (800x600x16)\nBad mode..."},
        {"bad param", req(1024, 768, 32, 60, false, 0), platform::DisplayChange::BadParam,
         "Fullscreen mode not supported! (1024x768x32)\nBad parameter..."},
        {"not updated", req(1024, 768, 32, 60, false, 0), platform::DisplayChange::NotUpdated,
         "Fullscreen mode not supported! (1024x768x32)\nCan't write to registry..."},
        {"other", req(1024, 768, 32, 60, false, 0), platform::DisplayChange::Failed,
         "Fullscreen mode not supported! (1024x768x32)\nUnknown reason..."},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is reset for each case, so the counts checked below belong to that case
        // alone.
        os.dialogs.clear();
        os.displayChanges = 0;
        os.windows.clear();
        os.displayChange = c.displayChange;
        EXPECT_EQ(statusOf(c.request), -1);
        ASSERT_EQ(os.dialogs.size(), 1u);
        const platform::Dialog& box = os.dialogs.front();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, BANNER);
        EXPECT_EQ(box.buttons, platform::DialogButtons::Ok);
        EXPECT_EQ(box.icon, platform::DialogIcon::Error);
        EXPECT_TRUE(box.systemModal);
        // Validation comes before the display is touched; nothing is left open.
        EXPECT_EQ(os.displayChanges, c.displayChange == ok ? 0 : 1);
        EXPECT_TRUE(os.windows.empty());
        EXPECT_FALSE(os.windowExists());
    }
}

TEST_F(GraphicsCreationTest, RefreshRatesThatPassAndWhetherTheySynchronise) {
    // Swap control comes with the extensions; only an unsynchronised Graphics sets the interval to 0.
    os.swapControl = true;
    const struct {
        unsigned refreshRate;
        unsigned flags;
        bool vsync;
    } cases[] = {
        {0, GFX_VSYNC, false}, {60, GFX_VSYNC, true}, {200, GFX_VSYNC, true}, {59, 0, false}, {1000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refreshRate << " Hz, flags " << c.flags);
        os.swapIntervals.clear();
        Request r;
        r.refreshRate = c.refreshRate;
        r.flags = c.flags | GFX_EXTENSIONS;
        EXPECT_EQ(statusOf(r), 0);
        // gtest evaluates the streamed message only when the expectation fails, so front() is
        // never called on an empty vector.
        EXPECT_TRUE(os.dialogs.empty()) << os.dialogs.front().text;
        EXPECT_EQ(os.swapIntervals, c.vsync ? std::vector<int>{} : std::vector<int>{0});
    }
}

TEST_F(GraphicsCreationTest, ASecondGraphicsFailsSilentlyAndTheFirstLivesOn) {
    auto first = create(Request{});
    // The second construction throws without a dialog and without asking for a window.
    EXPECT_EQ(statusOf(Request{}), -1);
    EXPECT_TRUE(os.dialogs.empty());
    EXPECT_EQ(os.windows.size(), 1u);
    EXPECT_TRUE(os.windowExists());
    EXPECT_EQ(first->getWidth(), 1024u);

    // The cursor the demo hides comes back with the window's end.
    EXPECT_EQ(first->showCursor(false), -1);
    first.reset();
    EXPECT_FALSE(os.windowExists());
    EXPECT_EQ(os.showCursor(false), -1);
    os.showCursor(true);

    // Once the first Graphics is gone, a new one may be made.
    EXPECT_EQ(statusOf(Request{}), 0);
}

TEST_F(GraphicsCreationTest, TheWindowAskedForFollowsModeAndFlags) {
    int screenWidth = 0, screenHeight = 0;
    os.screenSize(screenWidth, screenHeight);
    const struct {
        unsigned flags;
        bool popup;
        bool centred;
    } cases[] = {
        {GFX_NICEST | GFX_VSYNC | GFX_POPUP | GFX_CENTERED, true, true},  // the demo's window
        {GFX_CENTERED, false, true},
        {GFX_POPUP, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        os.windows.clear();
        Request r;
        r.flags = c.flags;
        auto graphics = create(r);
        ASSERT_EQ(os.windows.size(), 1u);
        const platform::WindowDesc& desc = os.windows.front();
        EXPECT_EQ(desc.title, "creation test");
        EXPECT_EQ(desc.iconId, platform::APPLICATION_ICON);
        EXPECT_EQ(desc.width, 1024u);
        EXPECT_EQ(desc.height, 768u);
        EXPECT_EQ(desc.popup, c.popup);
        EXPECT_TRUE(desc.topmost);
        EXPECT_FALSE(desc.fullscreen);
        EXPECT_EQ(desc.useDefaultPosition, !c.centred);
        if (c.centred) {
            // Centring halves the spare screen; a 1280-wide screen gives x = 128.
            EXPECT_EQ(desc.x, (screenWidth - 1024) / 2);
            EXPECT_EQ(desc.y, (screenHeight - 768) / 2);
        }
        EXPECT_EQ(desc.format.colorBits, 32);
        EXPECT_EQ(desc.format.depthBits, 16);
        // 32 bits per pixel carries destination alpha, which the scenes blend with.
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        EXPECT_EQ(alphaBits, 8);
        EXPECT_EQ(graphics->getRefreshRate(), os.displayRefresh());
    }
    // Only the application icon id has a built-in image; id 0 has none.
    EXPECT_NE(os.loadIcon(platform::APPLICATION_ICON), nullptr);
    EXPECT_EQ(os.loadIcon(0), nullptr);
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(GraphicsCreationTest, InitialStateReadBack) {
    auto graphics = create(Request{});
    // The arrays start at values the expected results do not hold, so a query that wrote nothing
    // would fail.
    GLfloat colour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    glGetFloatv(GL_ACCUM_CLEAR_VALUE, colour);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    GLfloat depthClear = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    EXPECT_FLOAT_EQ(depthClear, 1.0f);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_STENCIL_CLEAR_VALUE), 0);

    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(integer(GL_FOG_MODE), GL_LINEAR);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0, 0, 0, 1}));
    GLfloat fog[3];
    glGetFloatv(GL_FOG_DENSITY, &fog[0]);
    glGetFloatv(GL_FOG_START, &fog[1]);
    glGetFloatv(GL_FOG_END, &fog[2]);
    // These are density 0.2 and a linear range from 1 to 1000; fog itself stays disabled.
    EXPECT_EQ(std::vector<GLfloat>(fog, fog + 3), (std::vector<GLfloat>{0.2f, 1.0f, 1000.0f}));

    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    for (GLenum off : {GL_TEXTURE_2D, GL_LIGHTING, GL_LIGHT0, GL_LIGHT1}) {
        EXPECT_FALSE(glIsEnabled(off)) << off;
    }
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(polygonMode[1], GL_FILL);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 1024, 768}));
    // gluPerspective(45, 1024 / 768, 0.1, 10000): cot(22.5 degrees) = 1 + sqrt(2).
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 2.4142136f * 768 / 1024, 1e-5f);
    EXPECT_NEAR(projection[5], 2.4142136f, 1e-5f);
    // This is -(far + near) / (far - near), and element 14 is -2 far near / (far - near), about
    // -0.2.
    EXPECT_NEAR(projection[10], -10000.1f / 9999.9f, 1e-6f);
    EXPECT_FLOAT_EQ(projection[11], -1.0f);
    EXPECT_NEAR(projection[14], -2 * 10000 * 0.1f / 9999.9f, 1e-6f);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of the column-major 4x4, so this checks the
        // identity.
        EXPECT_FLOAT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }

    // Glyphs 0..254 of the bitmap font.
    EXPECT_TRUE(glIsList(Graphics::GLYPH_LIST_BASE));
    EXPECT_TRUE(glIsList(Graphics::GLYPH_LIST_BASE + 254));
    // The base through base + 254 makes 255 lists, and the one after them must not exist.
    EXPECT_FALSE(glIsList(Graphics::GLYPH_LIST_BASE + 255));

    // Every picture the texture loader reads arrives bottom row first.
    EXPECT_TRUE(ilIsEnabled(IL_ORIGIN_SET));
    EXPECT_EQ(ilGetInteger(IL_ORIGIN_MODE), IL_ORIGIN_LOWER_LEFT);
    EXPECT_GT(ilGetInteger(IL_VERSION_NUM), 167);

    EXPECT_FALSE(graphics->getVersion().empty());
    EXPECT_FALSE(graphics->getVendor().empty());
    EXPECT_FALSE(graphics->getRenderer().empty());
    // Creation must leave no pending OpenGL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsCreationTest, QualityHintsFollowTheFlags) {
    const struct {
        unsigned flags;
        GLint hint;
    } cases[] = {
        {GFX_NICEST, GL_NICEST},
        {GFX_NICEST | GFX_FASTEST, GL_NICEST},
        {GFX_FASTEST, GL_FASTEST},
        {0, GL_DONT_CARE},
    };
    for (const auto& c : cases) {
        Request r;
        r.flags = c.flags;
        auto graphics = create(r);
        for (GLenum hint : {GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT,
                            GL_PERSPECTIVE_CORRECTION_HINT, GL_FOG_HINT}) {
            EXPECT_EQ(integer(hint), c.hint) << "flags " << c.flags << ", hint " << hint;
        }
    }
}

TEST_F(GraphicsCreationTest, ResizesCountOnlyOnceTheGraphicsIsMade) {
    os.resizeWhileShowing = true;
    auto graphics = create(Request{});
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The 640x480 resize sent during showWindow was ignored, so the viewport and the stored size
    // still match the request.
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    EXPECT_EQ(graphics_detail::screenWidth, 1024u);
    EXPECT_EQ(graphics_detail::screenHeight, 768u);

    platform::Event resize;
    resize.type = platform::EventType::Resize;
    resize.width = 800;
    resize.height = 600;
    // Once construction is finished, a resize updates both the viewport and graphics_detail's
    // stored size.
    graphics_detail::windowProcedure(resize);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    EXPECT_EQ(graphics_detail::screenWidth, 800u);
    EXPECT_EQ(graphics_detail::screenHeight, 600u);

    // Not closable from its frame.
    platform::Event close;
    close.type = platform::EventType::CloseRequest;
    // A close request from the frame leaves the window open.
    graphics_detail::windowProcedure(close);
    EXPECT_TRUE(os.windowExists());
}

TEST_F(GraphicsCreationTest, BitmapTextLengthsAndWidths) {
    auto graphics = create(Request{});
    EXPECT_EQ(graphics->textWidth(""), 0);
    // Three characters measure 24 pixels, 8 per character.
    EXPECT_EQ(graphics->textWidth("abc"), 24);

    graphics->begin2D(1024, 768);
    // The format expands to "42-ab", five characters.
    EXPECT_EQ(graphics->printText(0, 20, "%d-%s", 42, "ab"), 5);  // the text's length, not the format's
    EXPECT_EQ(graphics->printText(0, 20, "100%%"), 4);
    const char* none = nullptr;
    EXPECT_EQ(graphics->printText(0, 20, none), 0);
    // Longer texts are cut to the 1024-byte buffer.
    const std::string longText(3000, 'x');
    // The 1024-byte buffer holds 1023 characters and the terminator.
    EXPECT_EQ(graphics->printText(0, 20, "%s", longText.c_str()), 1023);

    // Four glyphs light pixels only inside their four cells.
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    EXPECT_EQ(graphics->printText(100, 100, "HHHH"), 4);
    graphics->end2D(true);
    // OpenGL reads from the bottom up, so starting at 768 - 120 covers the band 80 to 120 pixels
    // below the window's top edge. The band starts 10 pixels left of the text so stray pixels can
    // be seen.
    const std::vector<std::uint8_t> pixels = GlTest::readPixels(90, 768 - 120, 60, 40);
    int lit = 0, outside = 0;
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 60; ++col) {
            // Pixels are RGBA, and a red value above 128 counts as lit.
            if (pixels[(row * 60 + col) * 4] > 128) {
                ++lit;
                const int x = 90 + col;
                outside += (x < 100 || x >= 100 + 4 * platform::FONT_CELL_WIDTH) ? 1 : 0;
            }
        }
    }
    // More than 32 lit pixels means more than 8 per glyph, so the glyphs were drawn and not just a
    // few dots.
    EXPECT_GT(lit, 4 * 8);
    EXPECT_EQ(outside, 0);
}

}  // namespace
