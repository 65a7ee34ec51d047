/*
 * Builds Color values from byte or unit-float components, and each constructor fills both the
 * float fields and the two packed words. Integer components become floats by dividing by 255.
 * Float components become bytes by multiplying by 255 and truncating. The compound operators
 * change the floats in place and return a newly packed copy.
 */
#include "math/color.h"

#include "math/scalar.h"

namespace {

std::uint32_t bits(int v) { return static_cast<std::uint32_t>(v); }

float fromByte(int v) { return static_cast<float>(static_cast<float>(v) / 255.0); }

// Truncated toward zero; out-of-range components overlap neighbouring bytes.
std::uint32_t toByte(float v) { return bits(truncateToInt(v * 255.0f)); }

}  // namespace

// An opaque colour packs exactly as the four-component form with full alpha.
Color::Color(int red, int green, int blue) : Color(red, green, blue, 255) {}

// For example, Color(255, 128, 0) packs to argb 0xFFFF8000 and rgba 0xFF8000FF.
Color::Color(int red, int green, int blue, int alpha)
    : r(fromByte(red)),
      g(fromByte(green)),
      b(fromByte(blue)),
      a(fromByte(alpha)),
      argb((bits(alpha) << 24) | (bits(red) << 16) | (bits(green) << 8) | (bits(blue) & 0xFFu)),
      rgba((bits(red) << 24) | (bits(green) << 16) | (bits(blue) << 8) | (bits(alpha) & 0xFFu)) {}

Color::Color(float red, float green, float blue) : Color(red, green, blue, 1.0f) {}

Color::Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {
    // For example, 0.5f times 255 is 127.5, which truncates to byte 127.
    const std::uint32_t R = toByte(red), G = toByte(green), B = toByte(blue), A = toByte(alpha);
    argb = (A << 24) | (R << 16) | (G << 8) | (B & 0xFFu);
    rgba = (R << 24) | (G << 16) | (B << 8) | (A & 0xFFu);
}

Color Color::operator+=(const Color& d) {
    r += d.r;
    g += d.g;
    b += d.b;
    a += d.a;
    return Color(r, g, b, a);
}

Color Color::operator-=(const Color& d) {
    r -= d.r;
    g -= d.g;
    b -= d.b;
    a -= d.a;
    return Color(r, g, b, a);
}
