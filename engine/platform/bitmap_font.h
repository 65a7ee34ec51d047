// The built-in fixed-width bitmap font behind the engine's debug text: 8 x 12
// pixel cells, glyphs of our own for the printable ASCII range.
#pragma once

#include <cstdint>

namespace platform {

constexpr int FONT_CELL_WIDTH = 8;
constexpr int FONT_CELL_HEIGHT = 12;
// Rows of the cell below the baseline (descenders).
constexpr int FONT_DESCENT = 3;

// The 12 rows of character c's cell, bottom row first (the order glBitmap
// reads), one byte per row with the leftmost pixel in the top bit. Characters
// without a glyph are blank.
const std::uint8_t* fontGlyph(unsigned char c);

}  // namespace platform
