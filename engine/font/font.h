// Font: one TrueType file opened at one size through FTGL, drawn at the current
// raster position (bitmap and pixmap types) or in model space (the others),
// with an optional colour and an optional one-colour border.
#pragma once

#include <string>

#include "math/color.h"

class FTFont;

enum FontType : unsigned char {
    FONT_BITMAP = 1,
    FONT_PIXMAP = 2,
    FONT_OUTLINE = 3,
    FONT_TEXTURE = 4,
    FONT_POLYGON = 5,
};

class Font {
public:
    // A type outside 1..5 gives a Font that measures 0 and draws nothing. A file
    // FreeType cannot open, a size it refuses, or a face whose ascender,
    // descender or line height at that size passes 4 em (a damaged file)
    // throws -1.
    Font(const std::string& fileName, unsigned size, unsigned char type);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float getSize() const { return static_cast<float>(size); }
    unsigned char getType() const { return type; }
    void setBorderOffset(int pixels) { borderOffset = pixels; }
    int getBorderOffset() const { return borderOffset; }

    float advance(const std::string& text) const;
    // The characters of an ASCII text that the face has no glyph for, each
    // once, in order of first appearance: FTGL would draw the face's
    // "missing" glyph (often a box or nothing) in their place. Every one of
    // them when the file cannot be opened.
    std::string missingGlyphs(const std::string& text) const;

    // (x, y) is the raster position: the baseline start of the text.
    void render(int x, int y, const std::string& text);
    void render(int x, int y, const Color& color, const std::string& text);
    // Mode 1: four copies offset by the border offset left, right, up and down
    // in the second colour, then the text in the first. Mode 0: the text in the
    // first colour only. Other modes draw nothing.
    void renderBordered(int x, int y, unsigned char mode, const Color& first, const Color& second,
                        const std::string& text);

    // printf-style forms. Text past 1023 bytes is cut off; the result is still
    // the length of the whole formatted text (negative on a format error).
    int print(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    int print(int x, int y, const Color& color, const char* format, ...) __attribute__((format(printf, 5, 6)));
    int printBordered(int x, int y, unsigned char mode, const Color& first, const Color& second, const char* format,
                      ...) __attribute__((format(printf, 7, 8)));

    // Multiplies the modelview matrix by a translation to (x, y, z), left in
    // place for the caller, and draws there: for the types that draw in model
    // space.
    void renderAt(float x, float y, float z, const Color& color, const char* text);

private:
    void draw(int x, int y, const char* text);
    void renderText(const char* text);
    void drawBordered(int x, int y, unsigned char mode, const Color& first, const Color& second, const char* text);

    FTFont* font = nullptr;
    std::string fileName;
    unsigned char type;
    unsigned size;
    int borderOffset = 0;
};
