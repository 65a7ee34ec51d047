// The application icon (resource 100 of the original program), drawn in code
// so that the program needs no file beside it: a 32 x 32 disc of stacked
// scan lines, the demo's static-and-screen motif.
#include <array>
#include <cmath>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr int ICON_SIZE = 32;

std::array<std::uint32_t, ICON_SIZE * ICON_SIZE> drawApplicationIcon() {
    std::array<std::uint32_t, ICON_SIZE * ICON_SIZE> pixels{};
    const float centre = (ICON_SIZE - 1) / 2.0f;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            const float distance = std::hypot(x - centre, y - centre);
            if (distance > ICON_SIZE / 2.0f) {
                continue;  // transparent outside the disc
            }
            const bool scanLine = (y % 4) < 2;
            const std::uint32_t level = scanLine ? 0xE0 : 0x30;
            const std::uint32_t blue = scanLine ? 0xFF : 0x60;
            pixels[y * ICON_SIZE + x] = 0xFF000000u | (level / 2) << 16 | level << 8 | blue;
        }
    }
    return pixels;
}

}  // namespace

const Icon* Os::loadIcon(int iconId) {
    if (iconId != APPLICATION_ICON) {
        return nullptr;
    }
    static const std::array<std::uint32_t, ICON_SIZE* ICON_SIZE> pixels = drawApplicationIcon();
    static const Icon icon{ICON_SIZE, ICON_SIZE, pixels.data()};
    return &icon;
}

}  // namespace platform
