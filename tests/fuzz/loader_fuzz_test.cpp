// Damaged copies of the demo's pictures, models and fonts, loaded through the
// engine as the demo loads them. Each load runs in a child of this process,
// which owns the GL context the child inherits.
#include <gtest/gtest.h>

#include "font/font.h"
#include "fuzz/format_fields.h"
#include "fuzz/fuzz_run.h"
#include "model/mesh.h"
#include "support/gl_test.h"
#include "texture/texture.h"

namespace {

using namespace fuzz;

void loadTexture(const std::string& path) { const Texture texture(path.c_str(), TEX_BILINEAR); }

void loadMesh(const std::string& path) { const Mesh mesh(path.c_str(), "data", 0, false); }

// Both faces as the demo opens them, each measuring a line of what the demo
// draws with it: measuring renders the glyphs.
void loadFonts(const std::string& path) {
    const Font big(path, 56, FONT_PIXMAP);
    big.advance("THE QUICK BROWN FOX 0123456789");
    const Font small(path, 14, FONT_BITMAP);
    small.advance("0123456789ABCDEF");
}

class LoaderFuzzTest : public GlTest {};

TEST_F(LoaderFuzzTest, DamagedPngPicturesLoadOrAreRefused) {
    expectNoFailures(fuzzLoader({"png", {"data/form.png"}, pngFields, nullptr, loadTexture}));
}

TEST_F(LoaderFuzzTest, DamagedJpegPicturesLoadOrAreRefused) {
    expectNoFailures(fuzzLoader({"jpeg", {"data/sun.jpg"}, jpegFields, nullptr, loadTexture}));
}

TEST_F(LoaderFuzzTest, Damaged3dsModelsLoadOrAreRefused) {
    expectNoFailures(fuzzLoader({"3ds", {"data/dollar.3ds"}, model3dsFields, model3dsRepeatingTrackMutants, loadMesh}));
}

TEST_F(LoaderFuzzTest, DamagedTrueTypeFontsLoadOrAreRefused) {
    expectNoFailures(
        fuzzLoader({"ttf", {"data/small_font.ttf"}, trueTypeFields, trueTypeSmallUnitsMutants, loadFonts, 60}));
}

}  // namespace
