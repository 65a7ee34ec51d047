/*
 * Builds the one Graphics shared by every GlTest and reads pixels back from it. graphics() makes
 * it on first use, after installing a RecordedDialogsOs, so that a failed construction's error box
 * is recorded and printed to stderr instead of shown.
 */
#include "gl_test.h"

#include <GL/gl.h>

#include <cstdio>
#include <memory>

#include "support/recorded_dialogs_os.h"

namespace {

// A failed construction reports through an error box; say what it said.
std::unique_ptr<Graphics> makeGraphics(const RecordedDialogsOs& os) {
    try {
        return std::make_unique<Graphics>("gl test", 0, 1024, 768, 32, 0, 16, 0, 0, true, GFX_NICEST | GFX_POPUP);
    } catch (int) {
        for (const platform::Dialog& dialog : os.dialogs) {
            std::fprintf(stderr, "Graphics: %s\n", dialog.text.c_str());
        }
        throw;
    }
}

}  // namespace

Graphics& GlTest::graphics() {
    // Declared before instance, so it is destroyed after it and stays installed while the Graphics
    // is torn down.
    static RecordedDialogsOs os;
    static const std::unique_ptr<Graphics> instance = makeGraphics(os);
    return *instance;
}

std::vector<std::uint8_t> GlTest::readPixels(int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Alignment 1 packs rows without padding, so the buffer's width * 4 bytes per row matches
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
