#include "font/font.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int FORMAT_BUFFER_SIZE = 1024;

FTFont* createFont(const std::string& fileName, unsigned char type) {
    switch (type) {
    case FONT_BITMAP: return new FTBitmapFont(fileName.c_str());
    case FONT_PIXMAP: return new FTPixmapFont(fileName.c_str());
    case FONT_OUTLINE: return new FTOutlineFont(fileName.c_str());
    case FONT_TEXTURE: return new FTTextureFont(fileName.c_str());
    case FONT_POLYGON: return new FTPolygonFont(fileName.c_str());
    default: return nullptr;
    }
}

// The faces a demo ships keep their ascender, descender and line height (which
// FTGL takes from the bounding box of all glyphs) within about 2 em: DejaVu
// Sans has 0.93, -0.25 and 1.7 em. 4 em leaves room for faces with tall
// accent stacks or swashes. A damaged header (units per em far too small, say)
// scales every outline up alike, and metrics hundreds of em tall mean glyph
// bitmaps that take seconds and gigabytes to rasterise at the first draw or
// measurement.
constexpr float LARGEST_METRIC_IN_EM = 4.0f;

bool metricsFitSize(const FTFont& font, unsigned size) {
    const float limit = LARGEST_METRIC_IN_EM * static_cast<float>(size);
    // Written so that a NaN metric fails too.
    const auto fits = [limit](float metric) { return std::fabs(metric) <= limit; };
    return fits(font.Ascender()) && fits(font.Descender()) && fits(font.LineHeight());
}

void setColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

}  // namespace

Font::Font(const std::string& file, unsigned fontSize, unsigned char fontType)
    : font(createFont(file, fontType)), fileName(file), type(fontType), size(fontSize) {
    if (!font) {
        return;
    }
    // FTGL only records a failed open; every later call would silently draw
    // nothing, so an unreadable file is refused here instead, as is a damaged
    // one whose glyphs would come out absurdly large.
    if (font->Error() != 0 || !font->FaceSize(size, 72) || !metricsFitSize(*font, size)) {
        delete font;
        throw -1;
    }
    font->UseDisplayList(true);
}

Font::~Font() { delete font; }

float Font::advance(const std::string& text) const { return font ? font->Advance(text.c_str(), -1, FTPoint()) : 0.0f; }

// FTGL keeps its face to itself; FreeType opens the file again and looks each
// character up in the same charmap FTGL uses (Unicode, which FreeType selects
// when the face has one).
std::string Font::missingGlyphs(const std::string& text) const {
    std::string missing;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const bool opened =
        FT_Init_FreeType(&library) == 0 && FT_New_Face(library, fileName.c_str(), 0, &face) == 0 && face->charmap;
    for (const char c : text) {
        const bool absent = !opened || FT_Get_Char_Index(face, static_cast<unsigned char>(c)) == 0;
        if (absent && missing.find(c) == std::string::npos) {
            missing += c;
        }
    }
    if (face) {
        FT_Done_Face(face);
    }
    if (library) {
        FT_Done_FreeType(library);
    }
    return missing;
}

void Font::render(int x, int y, const std::string& text) { draw(x, y, text.c_str()); }

void Font::render(int x, int y, const Color& color, const std::string& text) {
    setColor(color);
    draw(x, y, text.c_str());
}

void Font::renderBordered(int x, int y, unsigned char mode, const Color& first, const Color& second,
                          const std::string& text) {
    drawBordered(x, y, mode, first, second, text.c_str());
}

int Font::print(int x, int y, const char* format, ...) {
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length >= 0) {
        draw(x, y, buffer);
    }
    return length;
}

int Font::print(int x, int y, const Color& color, const char* format, ...) {
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length >= 0) {
        setColor(color);
        draw(x, y, buffer);
    }
    return length;
}

int Font::printBordered(int x, int y, unsigned char mode, const Color& first, const Color& second, const char* format,
                        ...) {
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length >= 0) {
        drawBordered(x, y, mode, first, second, buffer);
    }
    return length;
}

void Font::renderAt(float x, float y, float z, const Color& color, const char* text) {
    setColor(color);
    glTranslatef(x, y, z);
    renderText(text);
}

void Font::draw(int x, int y, const char* text) {
    glRasterPos2i(x, y);
    renderText(text);
}

void Font::drawBordered(int x, int y, unsigned char mode, const Color& first, const Color& second, const char* text) {
    if (mode == 1) {
        const int d = borderOffset;
        setColor(second);
        draw(x - d, y, text);
        draw(x + d, y, text);
        draw(x, y - d, text);
        draw(x, y + d, text);
        setColor(first);
        draw(x, y, text);
    } else if (mode == 0) {
        setColor(first);
        draw(x, y, text);
    }
}

void Font::renderText(const char* text) {
    if (!font) {
        return;
    }
    // Mesa's software rasteriser crashes on a later draw after glBitmap ran
    // with 2D texturing on, and a texture has no business colouring bitmap
    // glyphs anyway: bitmap text is drawn with texturing off.
    const bool textured = type == FONT_BITMAP && glIsEnabled(GL_TEXTURE_2D);
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    font->Render(text, -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
    }
}
