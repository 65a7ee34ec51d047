#include "texture/jpeg_check.h"

#include "texture/picture_limits.h"

namespace texture_detail {

namespace {

constexpr uint8_t MARKER = 0xFF;
constexpr uint8_t START_OF_IMAGE = 0xD8;
constexpr uint8_t END_OF_IMAGE = 0xD9;
constexpr uint8_t START_OF_SCAN = 0xDA;
constexpr uint8_t TEMPORARY = 0x01;

uint16_t bigEndian(const uint8_t* at) { return static_cast<uint16_t>((at[0] << 8) | at[1]); }

// Markers that stand alone, without a length.
bool standsAlone(uint8_t marker) { return marker == TEMPORARY || (marker >= 0xD0 && marker <= 0xD7); }

// SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool frameSound(const uint8_t* segment, uint16_t length) {
    constexpr uint16_t FIXED = 8;  // length, precision, height, width, component count
    if (length < FIXED) {
        return false;
    }
    const uint8_t components = segment[7];
    return components >= 1 && components <= 4 && length == FIXED + 3 * components &&
           pictureSizeAllowed(bigEndian(segment + 5), bigEndian(segment + 3));
}

// Entropy-coded data escapes every 0xFF it holds, so the first FF D9 after the
// scan header is the end of the image.
bool endsImage(const uint8_t* data, std::size_t from, std::size_t size) {
    for (std::size_t at = from; at + 1 < size; ++at) {
        if (data[at] == MARKER && data[at + 1] == END_OF_IMAGE) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isJpegDataSound(const uint8_t* data, std::size_t size) {
    if (size < 2 || data[0] != MARKER || data[1] != START_OF_IMAGE) {
        return false;
    }
    bool framed = false;
    std::size_t at = 2;
    for (;;) {
        if (size - at < 2 || data[at] != MARKER) {
            return false;
        }
        while (at + 1 < size && data[at + 1] == MARKER) {
            ++at;  // fill bytes
        }
        if (size - at < 2) {
            return false;
        }
        const uint8_t marker = data[at + 1];
        at += 2;
        if (standsAlone(marker)) {
            continue;
        }
        if (marker == START_OF_IMAGE || marker == END_OF_IMAGE || size - at < 2) {
            return false;
        }
        const uint16_t length = bigEndian(data + at);
        if (length < 2 || length > size - at) {
            return false;
        }
        if (isFrameHeader(marker)) {
            if (framed || !frameSound(data + at, length)) {
                return false;
            }
            framed = true;
        }
        if (marker == START_OF_SCAN) {
            return framed && endsImage(data, at + length, size);
        }
        at += length;
    }
}

}  // namespace texture_detail
