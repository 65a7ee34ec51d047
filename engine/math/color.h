// Color: four contiguous floats r, g, b, a (so its address is the RGBA array
// OpenGL's vector calls take), followed by two packed 32-bit forms. Only the
// constructors compute the packed words; they travel with copies and are left
// as they were when the floats of an existing colour change.
#pragma once

#include <cstdint>

class Color {
public:
    float r, g, b, a;
    std::uint32_t argb;  // alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
    std::uint32_t rgba;  // red in bits 24-31, green 16-23, blue 8-15, alpha 0-7

    static const Color BLACK;
    static const Color DARK_GREY;
    static const Color GREY;
    static const Color LIGHT_GREY;
    static const Color WHITE;
    static const Color DARK_RED;
    static const Color MID_RED;
    static const Color RED;
    static const Color DARK_GREEN;
    static const Color MID_GREEN;
    static const Color GREEN;
    static const Color DARK_BLUE;
    static const Color MID_BLUE;
    static const Color BLUE;
    static const Color OLIVE;
    static const Color YELLOW;
    static const Color CYAN;
    static const Color MAGENTA;

    Color() = default;
    constexpr Color(std::uint32_t packedArgb)
        : r(byteToFloat(packedArgb >> 16)),
          g(byteToFloat(packedArgb >> 8)),
          b(byteToFloat(packedArgb)),
          a(byteToFloat(packedArgb >> 24)),
          argb(packedArgb),
          rgba((packedArgb << 8) | (packedArgb >> 24)) {}
    // Integer components 0-255; nothing is clamped, only the masks of the packing apply.
    Color(int red, int green, int blue);
    Color(int red, int green, int blue, int alpha);
    // Float components 0-1; the packed bytes are the components times 255, truncated.
    Color(float red, float green, float blue);
    Color(float red, float green, float blue, float alpha);

    Color operator+(const Color& d) const { return Color(r + d.r, g + d.g, b + d.b, a + d.a); }
    Color operator-(const Color& d) const { return Color(r - d.r, g - d.g, b - d.b, a - d.a); }
    Color operator*(const Color& d) const { return Color(r * d.r, g * d.g, b * d.b, a * d.a); }
    Color operator/(const Color& d) const { return Color(r / d.r, g / d.g, b / d.b, a / d.a); }
    // Update the floats only; the returned colour carries freshly packed words,
    // this one keeps its old ones.
    Color operator+=(const Color& d);
    Color operator-=(const Color& d);

private:
    static constexpr float byteToFloat(std::uint32_t v) {
        return static_cast<float>(static_cast<float>(v & 0xFFu) / 255.0);
    }
};

inline constexpr Color Color::BLACK{0xFF000000u};
inline constexpr Color Color::DARK_GREY{0xFF3F3F3Fu};
inline constexpr Color Color::GREY{0xFF7F7F7Fu};
inline constexpr Color Color::LIGHT_GREY{0xFFAFAFAFu};
inline constexpr Color Color::WHITE{0xFFFFFFFFu};
inline constexpr Color Color::DARK_RED{0xFF7F0000u};
inline constexpr Color Color::MID_RED{0xFFAF0000u};
inline constexpr Color Color::RED{0xFFFF0000u};
inline constexpr Color Color::DARK_GREEN{0xFF007F00u};
inline constexpr Color Color::MID_GREEN{0xFF00AF00u};
inline constexpr Color Color::GREEN{0xFF00FF00u};
inline constexpr Color Color::DARK_BLUE{0xFF00007Fu};
inline constexpr Color Color::MID_BLUE{0xFF0000AFu};
inline constexpr Color Color::BLUE{0xFF0000FFu};
inline constexpr Color Color::OLIVE{0xFF7F7F10u};
inline constexpr Color Color::YELLOW{0xFFFFFF00u};
inline constexpr Color Color::CYAN{0xFF00FFFFu};
inline constexpr Color Color::MAGENTA{0xFFFF00FFu};
