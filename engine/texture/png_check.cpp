/*
 * Walks a PNG chunk by chunk before it is decoded. It accepts the file only when each chunk fits
 * inside the data, has a four-letter type and a matching CRC, the first chunk is a sound IHDR, the
 * IDAT chunks run without a break, and an empty IEND closes it. Bytes after IEND are not read.
 */
#include "texture/png_check.h"

#include <array>
#include <cstring>

#include "texture/picture_limits.h"

namespace texture_detail {

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC
constexpr uint32_t LARGEST_CHUNK = 0x7FFFFFFF;
constexpr uint32_t HEADER_LENGTH = 13;

uint32_t bigEndian(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

uint32_t crc32(const uint8_t* data, std::size_t size) {
    // The table is built once, on the first call, and every later call shares it.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    // The register starts as all ones and is inverted at the end, as the CRC stored in each chunk
    // expects.
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Bit depths each colour type allows.
bool depthFitsColourType(uint8_t depth, uint8_t colourType) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// The 13 header bytes hold width, height, depth, colour type, compression, filter and interlace.
// Compression and filter must be 0, and interlace must be 0 or 1.
bool headerSound(const uint8_t* data, uint32_t length) {
    if (length != HEADER_LENGTH) {
        return false;
    }
    const uint8_t depth = data[8];
    const uint8_t colourType = data[9];
    const uint8_t compression = data[10];
    const uint8_t filter = data[11];
    const uint8_t interlace = data[12];
    return pictureSizeAllowed(bigEndian(data), bigEndian(data + 4)) && depthFitsColourType(depth, colourType) &&
           compression == 0 && filter == 0 && interlace <= 1;
}

}  // namespace

bool isPngDataSound(const uint8_t* data, std::size_t size) {
    if (size < sizeof SIGNATURE || std::memcmp(data, SIGNATURE, sizeof SIGNATURE) != 0) {
        return false;
    }
    bool first = true;
    bool inImageData = false;
    bool imageDataEnded = false;
    // Subtracting cannot underflow, because at only grows by chunks already shown to fit. With
    // fewer than 12 bytes left the loop ends and the file is refused.
    for (std::size_t at = sizeof SIGNATURE; size - at >= CHUNK_OVERHEAD;) {
        const uint32_t length = bigEndian(data + at);
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        // Comparing against what remains avoids overflowing at + length. With at = 8 and size 33,
        // 25 bytes remain, so a body may hold at most 13 bytes.
        if (length > LARGEST_CHUNK || length > size - at - CHUNK_OVERHEAD) {
            return false;
        }
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) {
            return false;
        }
        // The CRC covers the type and the body but not the length field.
        if (crc32(type, 4 + static_cast<std::size_t>(length)) != bigEndian(body + length)) {
            return false;
        }
        const bool header = isType(type, "IHDR");
        // IHDR must come first and only first, so a second IHDR refuses the file.
        if (first != header || (header && !headerSound(body, length))) {
            return false;
        }
        first = false;
        if (isType(type, "IDAT")) {
            if (imageDataEnded) {
                return false;
            }
            inImageData = true;
        } else if (inImageData) {
            inImageData = false;
            imageDataEnded = true;
        }
        if (isType(type, "IEND")) {
            // An IEND with no IDAT before it, or with a body, refuses the file.
            return imageDataEnded && length == 0;
        }
        at += CHUNK_OVERHEAD + length;
    }
    return false;
}

}  // namespace texture_detail
