/*
 * Checks that Color keeps its float components r, g, b, a first, followed by two packed 32-bit
 * words, argb and rgba, and that the constructors and named constants fill all six consistently.
 * The helper expectColor compares the floats within float rounding and the words exactly, printing
 * a mismatched word in hex. Further cases show how packing treats components outside [0, 1] or
 * above 255. They also show that compound assignment updates the floats but leaves the object's
 * packed words as they were.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "math/color.h"

// A static_assert is evaluated at compile time, so this fails to build unless the constants are
// constant expressions, which keeps them ready for any static initialiser regardless of
// translation-unit order.
static_assert(Color::MID_GREEN.argb == 0xFF00AF00u && Color::WHITE.a == 1.0f, "constants must be constant-initialised");

namespace {

// The four floats and both packed words that a Color under test should hold.
struct Expected {
    float r, g, b, a;
    std::uint32_t argb, rgba;
};

void expectColor(const Color& c, const Expected& e) {
    EXPECT_FLOAT_EQ(c.r, e.r);
    EXPECT_FLOAT_EQ(c.g, e.g);
    EXPECT_FLOAT_EQ(c.b, e.b);
    EXPECT_FLOAT_EQ(c.a, e.a);
    EXPECT_EQ(c.argb, e.argb) << std::hex << c.argb;
    EXPECT_EQ(c.rgba, e.rgba) << std::hex << c.rgba;
}

}  // namespace

TEST(Color, FloatsComeFirstForOpenGl) {
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    // Reading r..a through one float pointer relies on the four floats being first and adjacent in
    // that order.
    const float* rgba = &c.r;
    EXPECT_EQ(rgba[0], 0.1f);
    EXPECT_EQ(rgba[3], 0.4f);
    // Exactly four floats plus two words means no padding and no further member.
    EXPECT_EQ(sizeof(Color), 4 * sizeof(float) + 2 * sizeof(std::uint32_t));
}

TEST(Color, ConstructorsPackTheirWords) {
    const struct {
        const char* name;
        Color color;
        Expected expected;
    } cases[] = {
        {"packed argb", Color(0xFF00AF00u), {0, 175 / 255.0f, 0, 1, 0xFF00AF00u, 0x00AF00FFu}},
        {"packed, translucent", Color(0x80FF0040u), {1, 0, 64 / 255.0f, 128 / 255.0f, 0x80FF0040u, 0xFF004080u}},
        {"floats truncate", Color(1.0f, 0.5f, 0.0f), {1, 0.5f, 0, 1, 0xFFFF7F00u, 0xFF7F00FFu}},
        {"floats with alpha", Color(0.25f, 0.5f, 0.75f, 0.5f), {0.25f, 0.5f, 0.75f, 0.5f, 0x7F3F7FBFu, 0x3F7FBF7Fu}},
        {"integers", Color(255, 128, 0), {1, 128 / 255.0f, 0, 1, 0xFFFF8000u, 0xFF8000FFu}},
        {"integers with alpha", Color(255, 128, 0, 64), {1, 128 / 255.0f, 0, 64 / 255.0f, 0x40FF8000u, 0xFF800040u}},
        // Out-of-range components are not clamped: only the low-byte masks apply.
        {"blue overlaps", Color(0, 0, 300), {0, 0, 300 / 255.0f, 1, 0xFF00002Cu, 0x00012CFFu}},
        {"red overlaps", Color(300, 0, 0), {300 / 255.0f, 0, 0, 1, 0xFF2C0000u, 0x2C0000FFu}},
        {"alpha overlaps", Color(0, 0, 0, 300), {0, 0, 0, 300 / 255.0f, 0x2C000000u, 0x0000002Cu}},
    };
    // Floats scale by 255 and truncate, so 0.5 packs as 127 = 0x7F. In the overlap cases 300 is
    // 0x12C: argb keeps only blue's low byte 0x2C, while rgba carries blue's ninth bit into the
    // green byte, giving 0x00012CFF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectColor(c.color, c.expected);
    }
}

TEST(Color, NamedConstants) {
    const struct {
        const Color& color;
        std::uint32_t argb;
    } cases[] = {
        {Color::BLACK, 0xFF000000u},      {Color::DARK_GREY, 0xFF3F3F3Fu}, {Color::GREY, 0xFF7F7F7Fu},
        {Color::LIGHT_GREY, 0xFFAFAFAFu}, {Color::WHITE, 0xFFFFFFFFu},     {Color::DARK_RED, 0xFF7F0000u},
        {Color::MID_RED, 0xFFAF0000u},    {Color::RED, 0xFFFF0000u},       {Color::DARK_GREEN, 0xFF007F00u},
        {Color::MID_GREEN, 0xFF00AF00u},  {Color::GREEN, 0xFF00FF00u},     {Color::DARK_BLUE, 0xFF00007Fu},
        {Color::MID_BLUE, 0xFF0000AFu},   {Color::BLUE, 0xFF0000FFu},      {Color::OLIVE, 0xFF7F7F10u},
        {Color::YELLOW, 0xFFFFFF00u},     {Color::CYAN, 0xFF00FFFFu},      {Color::MAGENTA, 0xFFFF00FFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.argb);
        // Extracts one byte of the packed word and scales it to [0, 1], so byte(24) of 0xFF7F7F10
        // is 1.
        const auto byte = [&](int shift) { return ((c.argb >> shift) & 0xFFu) / 255.0f; };
        // The expected rgba is argb rotated left by one byte, so 0xFF7F7F10 becomes 0x7F7F10FF.
        expectColor(c.color, {byte(16), byte(8), byte(0), byte(24), c.argb, (c.argb << 8) | (c.argb >> 24)});
    }
}

TEST(Color, BinaryOperatorsBuildFreshColours) {
    const Color c(0.5f, 0.25f, 1.0f, 1.0f), d(0.25f, 0.25f, 0.5f, 0.5f);
    // Sums above 1 are not clamped: 1.5 * 255 = 382.5 truncates to 382 = 0x17E, of which the alpha
    // and blue bytes show 0x7E.
    expectColor(c + d, {0.75f, 0.5f, 1.5f, 1.5f, 0x7EBF7F7Eu, 0xBF7F7E7Eu});
    expectColor(c - d, {0.25f, 0, 0.5f, 0.5f, 0x7F3F007Fu, 0x3F007F7Fu});
    expectColor(c * d, {0.125f, 0.0625f, 0.5f, 0.5f, 0x7F1F0F7Fu, 0x1F0F7F7Fu});
    // Each quotient of 2 packs from 510 = 0x1FE rather than clamping to 0xFF, and 0xFFFEFFFE
    // records the bits as that packing leaves them.
    expectColor(c / d, {2, 1, 2, 2, 0xFFFEFFFEu, 0xFEFFFEFEu});
    // The binary operators leave their left operand untouched.
    expectColor(c, {0.5f, 0.25f, 1.0f, 1.0f, 0xFF7F3FFFu, 0x7F3FFFFFu});
}

TEST(Color, CompoundAssignmentKeepsOldPackedWords) {
    Color c(0.25f, 0.25f, 0.25f, 0.5f);
    const Color sum = (c += Color(0.5f, 0.25f, 0.0f, 0.5f));
    // The returned colour is packed afresh from the new floats: 0.75 gives 0xBF and alpha 1 gives
    // 0xFF.
    expectColor(sum, {0.75f, 0.5f, 0.25f, 1, 0xFFBF7F3Fu, 0xBF7F3FFFu});
    // c's floats change, but its argb is still the word packed from the original (0.25, 0.25,
    // 0.25, 0.5).
    expectColor(c, {0.75f, 0.5f, 0.25f, 1, 0x7F3F3F3Fu, 0x3F3F3F7Fu});

    const Color difference = (c -= Color(0.5f, 0.5f, 0.0f, 0.5f));
    expectColor(difference, {0.25f, 0, 0.25f, 0.5f, 0x7F3F003Fu, 0x3F003F7Fu});
    // After a second compound step the word is still the one from construction.
    EXPECT_EQ(c.argb, 0x7F3F3F3Fu);
}
