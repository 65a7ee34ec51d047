/*
 * Checks an Impulse Tracker module for truncation. Data that does not start with "IMPM" passes
 * untouched. Otherwise the header counts locate the instrument, sample and pattern offset tables
 * that follow the order list, and every block they point at must end within size. Each check runs
 * before the bytes it guards are read, so a short file is rejected without reading past its end.
 */
#include "sound/it_file_check.h"

#include <cstring>

namespace {

constexpr size_t HEADER_SIZE = 0xC0;
constexpr size_t SAMPLE_HEADER_SIZE = 0x50;
constexpr size_t INSTRUMENT_HEADER_SIZE = 0x22;  // the part that every version shares
constexpr size_t PATTERN_HEADER_SIZE = 8;
constexpr uint8_t SAMPLE_PRESENT = 0x01;
constexpr uint8_t SAMPLE_16BIT = 0x02;
constexpr uint8_t SAMPLE_STEREO = 0x04;
constexpr uint8_t SAMPLE_COMPRESSED = 0x08;

uint32_t read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t read32(const uint8_t* p) { return read16(p) | read16(p + 2) << 16; }

// Widened to 64 bits, so a 32-bit offset plus a length cannot wrap around and pass the test.
bool inside(uint64_t offset, uint64_t length, size_t size) { return offset + length <= size; }

}  // namespace

bool itFileIsComplete(const uint8_t* data, size_t size) {
    if (size < 4 || std::memcmp(data, "IMPM", 4) != 0)
        return true;
    if (size < HEADER_SIZE)
        return false;
    const uint32_t orders = read16(data + 0x20);
    const uint32_t instruments = read16(data + 0x22);
    const uint32_t samples = read16(data + 0x24);
    const uint32_t patterns = read16(data + 0x26);
    // The tables start after the header and one byte per order. With 256 orders they start at 0xC0
    // + 256 = 448, and 2 instruments, 3 samples and 4 patterns need 36 bytes from there.
    const uint64_t tables = HEADER_SIZE + orders;
    if (!inside(tables, 4ull * (instruments + samples + patterns), size))
        return false;

    const uint8_t* instrumentOffsets = data + tables;
    for (uint32_t i = 0; i < instruments; ++i)
        if (!inside(read32(instrumentOffsets + 4 * i), INSTRUMENT_HEADER_SIZE, size))
            return false;

    const uint8_t* sampleOffsets = instrumentOffsets + 4 * instruments;
    for (uint32_t i = 0; i < samples; ++i) {
        const uint32_t at = read32(sampleOffsets + 4 * i);
        if (!inside(at, SAMPLE_HEADER_SIZE, size))
            return false;
        const uint8_t* header = data + at;
        const uint8_t flags = header[0x12];
        if (!(flags & SAMPLE_PRESENT))
            continue;
        // The stored length is scaled to bytes: a length of 1000 in a 16-bit stereo sample means
        // 4000 bytes.
        uint64_t bytes = read32(header + 0x30);
        if (flags & SAMPLE_16BIT)
            bytes *= 2;
        if (flags & SAMPLE_STEREO)
            bytes *= 2;
        // Compressed data has no length of its own; its start must still be there.
        if (flags & SAMPLE_COMPRESSED)
            bytes = 1;
        if (!inside(read32(header + 0x48), bytes, size))
            return false;
    }

    const uint8_t* patternOffsets = sampleOffsets + 4 * samples;
    for (uint32_t i = 0; i < patterns; ++i) {
        const uint32_t at = read32(patternOffsets + 4 * i);
        if (at == 0)
            continue;  // an empty 64-row pattern
        // The pattern header must fit before its first two bytes are read as the length of the
        // packed data that follows it.
        if (!inside(at, PATTERN_HEADER_SIZE, size) || !inside(at + PATTERN_HEADER_SIZE, read16(data + at), size))
            return false;
    }
    return true;
}
