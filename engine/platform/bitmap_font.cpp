// Glyphs are drawn here as 5 x 9 pixel art (seven rows above the baseline, two
// below it) and packed once into 8 x 12 cells: one blank column on the left,
// two on the right, two blank rows on top and one below the descenders.
#include "platform/bitmap_font.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

// Each art row is 5 characters, and rows are separated by one space, so row r starts at character
// r * 6.
constexpr int ART_WIDTH = 5;
constexpr int ART_ROWS = 9;
// Art row 0 becomes cell row 2 from the top.
constexpr int TOP_MARGIN = 2;

// Characters 32..126 in order; rows top down, separated by spaces, missing
// rows blank. 'X' is ink.
constexpr const char* ART[] = {
    "",                                                       // space
    "..X.. ..X.. ..X.. ..X.. ..X.. ..... ..X..",              // !
    ".X.X. .X.X. .X.X.",                                      // "
    ".X.X. .X.X. XXXXX .X.X. XXXXX .X.X. .X.X.",              // #
    "..X.. .XXXX X.X.. .XXX. ..X.X XXXX. ..X..",              // $
    "XX... XX..X ...X. ..X.. .X... X..XX ...XX",              // %
    ".XX.. X..X. X.X.. .X... X.X.X X..X. .XX.X",              // &
    "..X.. ..X.. .X...",                                      // '
    "...X. ..X.. .X... .X... .X... ..X.. ...X.",              // (
    ".X... ..X.. ...X. ...X. ...X. ..X.. .X...",              // )
    "..... ..X.. X.X.X .XXX. X.X.X ..X.. .....",              // *
    "..... ..X.. ..X.. XXXXX ..X.. ..X.. .....",              // +
    "..... ..... ..... ..... ..... .XX.. .XX.. ..X.. .X...",  // ,
    "..... ..... ..... XXXXX",                                // -
    "..... ..... ..... ..... ..... .XX.. .XX..",              // .
    "..... ....X ...X. ..X.. .X... X....",                    // /
    ".XXX. X...X X..XX X.X.X XX..X X...X .XXX.",              // 0
    "..X.. .XX.. ..X.. ..X.. ..X.. ..X.. .XXX.",              // 1
    ".XXX. X...X ....X ...X. ..X.. .X... XXXXX",              // 2
    "XXXXX ...X. ..X.. ...X. ....X X...X .XXX.",              // 3
    "...X. ..XX. .X.X. X..X. XXXXX ...X. ...X.",              // 4
    "XXXXX X.... XXXX. ....X ....X X...X .XXX.",              // 5
    "..XX. .X... X.... XXXX. X...X X...X .XXX.",              // 6
    "XXXXX ....X ...X. ..X.. .X... .X... .X...",              // 7
    ".XXX. X...X X...X .XXX. X...X X...X .XXX.",              // 8
    ".XXX. X...X X...X .XXXX ....X ...X. .XX..",              // 9
    "..... .XX.. .XX.. ..... .XX.. .XX..",                    // :
    "..... .XX.. .XX.. ..... .XX.. .XX.. ..X.. .X...",        // ;
    "...X. ..X.. .X... X.... .X... ..X.. ...X.",              // <
    "..... ..... XXXXX ..... XXXXX",                          // =
    ".X... ..X.. ...X. ....X ...X. ..X.. .X...",              // >
    ".XXX. X...X ....X ...X. ..X.. ..... ..X..",              // ?
    ".XXX. X...X ....X .XX.X X.X.X X.X.X .XXX.",              // @
    ".XXX. X...X X...X XXXXX X...X X...X X...X",              // A
    "XXXX. X...X X...X XXXX. X...X X...X XXXX.",              // B
    ".XXX. X...X X.... X.... X.... X...X .XXX.",              // C
    "XXX.. X..X. X...X X...X X...X X..X. XXX..",              // D
    "XXXXX X.... X.... XXXX. X.... X.... XXXXX",              // E
    "XXXXX X.... X.... XXXX. X.... X.... X....",              // F
    ".XXX. X...X X.... X.XXX X...X X...X .XXXX",              // G
    "X...X X...X X...X XXXXX X...X X...X X...X",              // H
    ".XXX. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX.",              // I
    "..XXX ...X. ...X. ...X. ...X. X..X. .XX..",              // J
    "X...X X..X. X.X.. XX... X.X.. X..X. X...X",              // K
    "X.... X.... X.... X.... X.... X.... XXXXX",              // L
    "X...X XX.XX X.X.X X.X.X X...X X...X X...X",              // M
    "X...X X...X XX..X X.X.X X..XX X...X X...X",              // N
    ".XXX. X...X X...X X...X X...X X...X .XXX.",              // O
    "XXXX. X...X X...X XXXX. X.... X.... X....",              // P
    ".XXX. X...X X...X X...X X.X.X X..X. .XX.X",              // Q
    "XXXX. X...X X...X XXXX. X.X.. X..X. X...X",              // R
    ".XXXX X.... X.... .XXX. ....X ....X XXXX.",              // S
    "XXXXX ..X.. ..X.. ..X.. ..X.. ..X.. ..X..",              // T
    "X...X X...X X...X X...X X...X X...X .XXX.",              // U
    "X...X X...X X...X X...X X...X .X.X. ..X..",              // V
    "X...X X...X X...X X.X.X X.X.X X.X.X .X.X.",              // W
    "X...X X...X .X.X. ..X.. .X.X. X...X X...X",              // X
    "X...X X...X .X.X. ..X.. ..X.. ..X.. ..X..",              // Y
    "XXXXX ....X ...X. ..X.. .X... X.... XXXXX",              // Z
    ".XXX. .X... .X... .X... .X... .X... .XXX.",              // [
    "..... X.... .X... ..X.. ...X. ....X",                    // backslash
    ".XXX. ...X. ...X. ...X. ...X. ...X. .XXX.",              // ]
    "..X.. .X.X. X...X",                                      // ^
    "..... ..... ..... ..... ..... ..... ..... XXXXX",        // _
    ".X... ..X.. ...X.",                                      // `
    "..... ..... .XXX. ....X .XXXX X...X .XXXX",              // a
    "X.... X.... X.XX. XX..X X...X X...X XXXX.",              // b
    "..... ..... .XXX. X.... X.... X...X .XXX.",              // c
    "....X ....X .XX.X X..XX X...X X...X .XXXX",              // d
    "..... ..... .XXX. X...X XXXXX X.... .XXX.",              // e
    "..XX. .X..X .X... XXX.. .X... .X... .X...",              // f
    "..... ..... .XXXX X...X X...X .XXXX ....X X...X .XXX.",  // g
    "X.... X.... X.XX. XX..X X...X X...X X...X",              // h
    "..X.. ..... .XX.. ..X.. ..X.. ..X.. .XXX.",              // i
    "...X. ..... ..XX. ...X. ...X. ...X. ...X. X..X. .XX..",  // j
    "X.... X.... X..X. X.X.. XX... X.X.. X..X.",              // k
    ".XX.. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX.",              // l
    "..... ..... XX.X. X.X.X X.X.X X...X X...X",              // m
    "..... ..... X.XX. XX..X X...X X...X X...X",              // n
    "..... ..... .XXX. X...X X...X X...X .XXX.",              // o
    "..... ..... XXXX. X...X X...X XXXX. X.... X.... X....",  // p
    "..... ..... .XX.X X..XX X...X .XXXX ....X ....X ....X",  // q
    "..... ..... X.XX. XX..X X.... X.... X....",              // r
    "..... ..... .XXX. X.... .XXX. ....X XXXX.",              // s
    ".X... .X... XXX.. .X... .X... .X..X ..XX.",              // t
    "..... ..... X...X X...X X...X X..XX .XX.X",              // u
    "..... ..... X...X X...X X...X .X.X. ..X..",              // v
    "..... ..... X...X X...X X.X.X X.X.X .X.X.",              // w
    "..... ..... X...X .X.X. ..X.. .X.X. X...X",              // x
    "..... ..... X...X X...X X...X .XXXX ....X X...X .XXX.",  // y
    "..... ..... XXXXX ...X. ..X.. .X... XXXXX",              // z
    "...X. ..X.. ..X.. .X... ..X.. ..X.. ...X.",              // {
    "..X.. ..X.. ..X.. ..X.. ..X.. ..X.. ..X..",              // |
    ".X... ..X.. ..X.. ...X. ..X.. ..X.. .X...",              // }
    "..... ..... .X... X.X.X ...X.",                          // ~
};

constexpr int FIRST = 32;
constexpr int COUNT = static_cast<int>(sizeof(ART) / sizeof(ART[0]));
// Needs exactly 95 entries, one for each code from 32 to 126.
static_assert(FIRST + COUNT == 127, "one glyph per printable ASCII character");

using Cell = std::array<std::uint8_t, FONT_CELL_HEIGHT>;

// Builds every cell once. Entries outside 32..126, and rows a string does not reach, stay zero
// from the value-initialisation.
std::array<Cell, 256> packGlyphs() {
    std::array<Cell, 256> cells{};
    for (int g = 0; g < COUNT; ++g) {
        const char* art = ART[g];
        const std::size_t length = std::strlen(art);
        for (int row = 0; row < ART_ROWS; ++row) {
            std::uint8_t bits = 0;
            for (int col = 0; col < ART_WIDTH; ++col) {
                const std::size_t at = static_cast<std::size_t>(row * (ART_WIDTH + 1) + col);
                // The length check turns rows missing from a short string, and the whole of an
                // empty string, into blank rows.
                if (at < length && art[at] == 'X') {
                    // Art column c sets bit 0x80 >> (c + 1), so bit 0x80 stays clear for the left
                    // blank column and bits 0x02 and 0x01 for the right ones. Ink in columns 1 and
                    // 2, for example, gives 0x20 | 0x10 = 0x30.
                    bits |= static_cast<std::uint8_t>(0x80 >> (col + 1));
                }
            }
            const int cellRowFromTop = TOP_MARGIN + row;
            // Rows are stored bottom-up: art row 0 is cell row 2 from the top, which is index 9 in
            // a 12-row cell, and art row 8 is index 1.
            cells[FIRST + g][FONT_CELL_HEIGHT - 1 - cellRowFromTop] = bits;
        }
    }
    return cells;
}

}  // namespace

const std::uint8_t* fontGlyph(unsigned char c) {
    // Packed on the first call only; C++ guarantees a function-local static is initialised once,
    // even with concurrent callers.
    static const std::array<Cell, 256> cells = packGlyphs();
    // Any byte indexes one of the 256 cells, so no range check is needed. The pointer stays valid
    // for the life of the program.
    return cells[c].data();
}

}  // namespace platform
