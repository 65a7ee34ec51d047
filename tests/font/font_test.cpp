/*
 * Exercises Font against a live GL context by opening each font type from FONT_BITMAP through
 * FONT_POLYGON from a system face, measuring text and drawing it into a 256 x 128 viewport. The
 * fixture clears that viewport before each test, and the tests read it back to count lit pixels,
 * check their colours or compare two drawings byte for byte. Load errors are checked through the
 * int the constructor throws. A helper writes copies of the face whose head table has other units
 * per em. Fonts with no usable type must measure zero and draw nothing, yet still set the GL
 * colour and raster position.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font/font.h"
#include "support/clean_gl_test.h"

namespace {

// Every test depends on this face being installed at this path; the expected widths, the 2048
// units per em and the set of mapped characters are those of this face.
const char* const FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int VIEW_W = 256;
constexpr int VIEW_H = 128;

using Pixels = std::vector<unsigned char>;

// The engine's 2D mode, origin at the top left and y down, over the bottom-left
// 256 x 128 pixels of the drawable.
class FontTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        // Only the bottom-left region is used, and gluOrtho2D with top 0 and bottom VIEW_H flips
        // y, so a call at y 60 lands 60 pixels below the top of the region.
        glViewport(0, 0, VIEW_W, VIEW_H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, VIEW_W, VIEW_H, 0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Starting from black lets the tests treat any pixel with nonzero RGB as drawn text.
        clear();
    }
    static void clear() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // glReadPixels returns rows bottom-up, so buffer row 0 is the lowest line of the viewport,
    // which is y 127 in the top-down coordinates the tests draw with.
    static Pixels read() {
        Pixels p(VIEW_W * VIEW_H * 4);
        glReadPixels(0, 0, VIEW_W, VIEW_H, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // Alpha is ignored, and a freshly cleared viewport gives 0.
    static int litPixels(const Pixels& p) {
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) {
            n += (p[i] | p[i + 1] | p[i + 2]) != 0;
        }
        return n;
    }
};

const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color GREEN(0.0f, 1.0f, 0.0f, 1.0f);

TEST_F(FontTest, EveryTypeOpensAtItsSizeAndMeasuresText) {
    for (unsigned char type = FONT_BITMAP; type <= FONT_POLYGON; ++type) {
        SCOPED_TRACE(static_cast<int>(type));
        Font font(FONT_FILE, 56, type);
        EXPECT_FLOAT_EQ(font.getSize(), 56.0f);
        // At 72 dpi a point is a pixel: this face's "W" is 0.99 em wide, so
        // 55 pixels at 56 points (73 at 96 dpi).
        const float one = font.advance("W");
        EXPECT_NEAR(one, 55.0f, 1.0f);
        // Advances must add exactly, with no adjustment between the two letters.
        EXPECT_FLOAT_EQ(font.advance("WW"), 2 * one);
    }
}

TEST_F(FontTest, AnUnreadableFileIsRefusedUnlessNoFontIsWanted) {
    // A missing file, and one that is there but is no font.
    for (const char* file : {"tests/font/no-such-font.ttf", "tests/font/font_test.cpp"}) {
        // Every type, not just one, must reject both files by throwing the int -1.
        for (unsigned char type = FONT_BITMAP; type <= FONT_POLYGON; ++type) {
            try {
                Font font(file, 14, type);
                ADD_FAILURE() << "type " << int(type) << " opened " << file;
            } catch (int status) {
                EXPECT_EQ(status, -1);
            }
        }
    }
    // Type 0 asks for no font, so even a missing file constructs without throwing and measures
    // every string as zero width.
    Font none("tests/font/no-such-font.ttf", 14, 0);
    EXPECT_EQ(none.advance("abc"), 0.0f);
}

// A copy of the test face with the head table's units per em replaced, in the
// test's temporary folder.
std::string withUnitsPerEm(uint16_t units) {
    // Reads the whole face and walks the TrueType table directory: a big-endian table count at
    // offset 4, then 16-byte records from offset 12 holding tag, checksum, offset and length. It
    // overwrites the big-endian unitsPerEm word 18 bytes into the head table. Indexing uses at(),
    // so an offset past the end throws std::out_of_range instead of writing.
    std::ifstream in(FONT_FILE, std::ios::binary);
    std::vector<unsigned char> face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto bigEndian = [&](std::size_t at, int width) {
        std::size_t value = 0;
        for (int i = 0; i < width; ++i) {
            value = value << 8 | face.at(at + i);
        }
        return value;
    };
    for (std::size_t table = 0; table < bigEndian(4, 2); ++table) {
        const std::size_t record = 12 + 16 * table;
        if (std::string(face.begin() + record, face.begin() + record + 4) == "head") {
            const std::size_t at = bigEndian(record + 8, 4) + 18;
            face.at(at) = static_cast<unsigned char>(units >> 8);
            face.at(at + 1) = static_cast<unsigned char>(units);
        }
    }
    // The pid and the units value keep concurrent test runs and the separate cases from sharing a
    // file; the test deletes each file once its case is done.
    const std::string path =
        ::testing::TempDir() + "ostrel_font_" + std::to_string(getpid()) + "_units_" + std::to_string(units) + ".ttf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(face.data()), static_cast<std::streamsize>(face.size()));
    return path;
}

// The face has 2048 units per em; fewer scale every glyph up by the ratio. At
// 16 units a single advance used to rasterise glyphs for seconds into a
// gigabyte.
TEST_F(FontTest, AFaceWithAbsurdMetricsIsRefused) {
    const struct {
        uint16_t unitsPerEm;
        bool opens;
    } cases[] = {{2048, true}, {1024, true}, {256, false}, {16, false}};
    for (const auto& c : cases) {
        const std::string file = withUnitsPerEm(c.unitsPerEm);
        for (unsigned char type = FONT_BITMAP; type <= FONT_POLYGON; ++type) {
            for (unsigned size : {14u, 56u}) {
                try {
                    const Font font(file, size, type);
                    EXPECT_TRUE(c.opens) << c.unitsPerEm << " units per em opened as type " << int(type);
                } catch (int status) {
                    EXPECT_EQ(status, -1);
                    EXPECT_FALSE(c.opens) << c.unitsPerEm << " units per em refused as type " << int(type);
                }
            }
        }
        std::remove(file.c_str());
    }
}

// The face maps every printable ASCII character and no control character.
TEST_F(FontTest, MissingGlyphsAreTheCharactersTheFaceDoesNotMap) {
    const Font font(FONT_FILE, 14, FONT_BITMAP);
    EXPECT_EQ(font.missingGlyphs(""), "");
    EXPECT_EQ(font.missingGlyphs("0123456789ABCDEF t a r v e x."), "");
    // Each missing character is reported once, in order of first appearance: \x01 occurs twice but
    // appears once in the result.
    EXPECT_EQ(font.missingGlyphs("A\x01 B\x02\x01\x7f"), "\x01\x02\x7f");
    // Without a file to look in, nothing can be shown.
    const Font none("tests/font/no-such-font.ttf", 14, 0);
    // With no face, every character is missing and duplicates still drop out, so "AB A" yields "AB
    // ".
    EXPECT_EQ(none.missingGlyphs("AB A"), "AB ");
}

TEST_F(FontTest, AFontWithoutATypeSetsColourAndPositionButDrawsNothing) {
    // Type 0 and type 6 are both treated as no type here, measuring zero however the file loads.
    for (unsigned char type : {0, 6}) {
        SCOPED_TRACE(static_cast<int>(type));
        Font font(FONT_FILE, 14, type);
        EXPECT_FLOAT_EQ(font.getSize(), 14.0f);
        EXPECT_EQ(font.advance("abc"), 0.0f);

        // Even when nothing is drawn, render must leave green current and the raster position at
        // the text origin; window y counts from the bottom, so top-down y 60 reads back as 128 -
        // 60 = 68.
        font.render(40, 60, GREEN, "abc");
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[1], 1.0f);
        GLfloat raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        EXPECT_FLOAT_EQ(raster[0], 40.0f);
        EXPECT_FLOAT_EQ(raster[1], VIEW_H - 60.0f);

        // print returns the length of the formatted text, "42-ab" being 5 characters, even though
        // nothing is drawn.
        EXPECT_EQ(font.print(10, 20, RED, "%d-%s", 42, "ab"), 5);
        EXPECT_EQ(font.printBordered(10, 20, 1, RED, GREEN, "%s", "abcd"), 4);
        EXPECT_EQ(litPixels(read()), 0);
    }
}

TEST_F(FontTest, RasterTextIsDrawnInItsColourAboveTheBaselineEvenWithTexturingOn) {
    // The demo draws its text with texturing on, a black texture bound.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char black[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    for (unsigned char type : {FONT_BITMAP, FONT_PIXMAP}) {
        SCOPED_TRACE(static_cast<int>(type));
        Font font(FONT_FILE, 14, type);
        clear();
        glEnable(GL_TEXTURE_2D);
        font.render(20, 60, RED, "Hello");
        // render must hand texturing back in the state the caller left it.
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
        glDisable(GL_TEXTURE_2D);
        // Drawing after this used to bring down Mesa's software rasteriser.
        glBegin(GL_POINTS);
        glVertex2i(0, 0);
        glEnd();
        glFinish();

        const Pixels p = read();
        int above = 0, below = 0, green = 0;
        // Each buffer row is turned back into top-down y; with the text drawn at y 60, glyph
        // pixels of text without descenders lie at y below 60, and rows 60 and 61 are allowed for
        // smoothed edges.
        for (int row = 0; row < VIEW_H; ++row) {
            for (int col = 0; col < VIEW_W; ++col) {
                const unsigned char* px = &p[(row * VIEW_W + col) * 4];
                if (px[0] == 0 && px[1] == 0)
                    continue;
                green += px[1] != 0;
                const int y = VIEW_H - 1 - row;  // top-down
                above += y < 60;
                below += y > 61;
            }
        }
        EXPECT_EQ(green, 0);
        // More than 40 lit pixels above the baseline show that the word was actually drawn there,
        // not just a stray pixel.
        EXPECT_GT(above, 40);
        // Descender-free text: nothing below the rows at the baseline, which
        // smoothed glyph edges may touch.
        EXPECT_EQ(below, 0);
    }
    glDeleteTextures(1, &texture);
}

TEST_F(FontTest, TextIsDrawnInTheGivenColourOrElseInTheCurrentOne) {
    // Bitmap glyphs take the colour current at the raster position, pixmap
    // glyphs the one current when they are drawn; both must follow the caller.
    for (unsigned char type : {FONT_BITMAP, FONT_PIXMAP}) {
        Font font(FONT_FILE, 28, type);
        const struct {
            const char* name;
            bool green;  // else the current red
            // Captureless lambdas convert to this plain function pointer, so the case table can be
            // a const array.
            void (*draw)(Font&);
        } cases[] = {
            {"render with a colour", true, [](Font& f) { f.render(20, 60, GREEN, "Hello"); }},
            {"render in the current colour", false, [](Font& f) { f.render(20, 60, "Hello"); }},
            {"print with a colour", true, [](Font& f) { f.print(20, 60, GREEN, "%s", "Hello"); }},
            {"print in the current colour", false, [](Font& f) { f.print(20, 60, "%s", "Hello"); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << ", " << c.name);
            clear();
            // The cases without a colour must pick up this red; the cases with GREEN must replace
            // it.
            glColor4f(RED.r, RED.g, RED.b, RED.a);
            c.draw(font);
            const Pixels p = read();
            int lit = 0, wrong = 0;
            for (size_t i = 0; i < p.size(); i += 4) {
                if ((p[i] | p[i + 1] | p[i + 2]) == 0)
                    continue;
                ++lit;
                // A pixel is wrong if it has any blue, or any red where green was asked for, or
                // any green where the current red was expected.
                wrong += (c.green ? p[i] : p[i + 1]) != 0 || p[i + 2] != 0;
            }
            // At 28 points "Hello" lights far more than 100 pixels, so an empty drawing cannot
            // pass on a zero wrong count.
            EXPECT_GT(lit, 100);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(FontTest, BorderedTextDrawsItsCopiesInOrder) {
    Font font(FONT_FILE, 14, FONT_BITMAP);
    // Each case draws through renderBordered, then by hand what it stands for.
    struct Case {
        const char* name;
        unsigned char mode;
        int offset;
        void (*reference)(Font&);
    };
    const Case cases[] = {
        {"mode 1 offset 2", 1, 2,
         [](Font& f) {
             // Mode 1 draws the border colour four times, shifted left, right, up and down by the
             // border offset, then the text in its own colour on top; the order matters because
             // later copies overwrite earlier ones.
             f.render(98, 50, GREEN, "Tx");
             f.render(102, 50, GREEN, "Tx");
             f.render(100, 48, GREEN, "Tx");
             f.render(100, 52, GREEN, "Tx");
             f.render(100, 50, RED, "Tx");
         }},
        {"mode 1 without an offset", 1, 0, [](Font& f) { f.render(100, 50, RED, "Tx"); }},
        {"mode 0", 0, 2, [](Font& f) { f.render(100, 50, RED, "Tx"); }},
        {"mode 2", 2, 2, [](Font&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is set on the font and read by renderBordered, so each case sets its own
        // before drawing.
        font.setBorderOffset(c.offset);
        clear();
        font.renderBordered(100, 50, c.mode, RED, GREEN, "Tx");
        const Pixels drawn = read();
        clear();
        c.reference(font);
        const Pixels expected = read();
        // The two drawings must match byte for byte, which also pins the order in which
        // overlapping copies are drawn.
        EXPECT_TRUE(drawn == expected);
        // Only mode 2 draws nothing; mode 0, and mode 1 with a zero offset, reduce to a single
        // plain render.
        EXPECT_EQ(litPixels(drawn) == 0, c.mode == 2);

        clear();
        // printBordered returns the formatted length, 2 for "Tx", and must draw exactly what
        // renderBordered drew.
        EXPECT_EQ(font.printBordered(100, 50, c.mode, RED, GREEN, "%c%c", 'T', 'x'), 2);
        EXPECT_TRUE(read() == drawn);
    }
}

TEST_F(FontTest, PrintCutsLongTextButReportsItsFullLength) {
    Font font(FONT_FILE, 14, FONT_BITMAP);
    const std::string longText(3000, 'i');
    // The returned count is the full formatted length, 3000, and 3001 with the "!", even though
    // the drawn text is cut.
    EXPECT_EQ(font.print(0, 20, "%s", longText.c_str()), 3000);
    EXPECT_EQ(font.print(0, 20, GREEN, "%s!", longText.c_str()), 3001);
    EXPECT_GT(litPixels(read()), 0);
}

// Each renderAt adds its translation to the modelview matrix and leaves it there: (10, 20, 0) then
// (5, 7, -1) sum to (15, 27, -1), held in the column-major elements 12 to 14.
TEST_F(FontTest, RenderAtLeavesItsTranslationsInPlace) {
    Font font(FONT_FILE, 14, FONT_OUTLINE);
    font.renderAt(10, 20, 0, RED, "a");
    font.renderAt(5, 7, -1, RED, "b");
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 15.0f);
    EXPECT_FLOAT_EQ(m[13], 27.0f);
    EXPECT_FLOAT_EQ(m[14], -1.0f);
    EXPECT_GT(litPixels(read()), 0);
}

}  // namespace
