// The largest picture a texture is loaded from. The demo's own pictures are at
// most 1024 pixels on a side; these bounds stay far above any real picture
// while keeping a damaged header from sending the decoder after gigabytes
// (DevIL holds the decoded picture and its BGRA copy, 7 bytes a pixel).
#pragma once

#include <cstdint>

namespace texture_detail {

constexpr uint32_t PICTURE_MAX_SIDE = 16384;
constexpr uint64_t PICTURE_MAX_PIXELS = 4096ull * 4096ull;

inline bool pictureSizeAllowed(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE &&
           static_cast<uint64_t>(width) * height <= PICTURE_MAX_PIXELS;
}

}  // namespace texture_detail
