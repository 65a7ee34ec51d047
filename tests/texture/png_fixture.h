// Picture files written at test time: PNGs of solid blocks, and damaged
// copies. The encoder is written out here (stored deflate blocks, no
// compression) so the rows are in the file's own top-down order with no image
// library in between.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

using Rgba8 = std::array<std::uint8_t, 4>;

namespace png_fixture {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace png_fixture

// An RGBA picture, row 0 at the top.
struct PngPicture {
    unsigned width;
    unsigned height;
    std::vector<Rgba8> pixels;

    PngPicture(unsigned width, unsigned height, Rgba8 fill)
        : width(width), height(height), pixels(width * height, fill) {}
    Rgba8& at(unsigned x, unsigned y) { return pixels[y * width + x]; }

    // Without alpha: RGB, the alpha of every pixel dropped.
    std::vector<std::uint8_t> png(bool alpha = true) const {
        std::vector<std::uint8_t> raw;
        for (unsigned y = 0; y < height; ++y) {
            raw.push_back(0);  // filter: none
            for (unsigned x = 0; x < width; ++x) {
                const Rgba8& p = pixels[y * width + x];
                raw.insert(raw.end(), p.begin(), alpha ? p.end() : p.end() - 1);
            }
        }
        std::vector<std::uint8_t> header;
        png_fixture::putBigEndian(header, width);
        png_fixture::putBigEndian(header, height);
        const std::uint8_t colourType = alpha ? 6 : 2;
        header.insert(header.end(),
                      {8, colourType, 0, 0, 0});  // 8 bits, RGBA or RGB, deflate, no filter set, no interlace
        std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        png_fixture::putChunk(file, "IHDR", header);
        png_fixture::putChunk(file, "IDAT", png_fixture::zlibStored(raw));
        png_fixture::putChunk(file, "IEND", {});
        return file;
    }
};

// Per process: tests running side by side must not read each other's
// half-written files.
inline std::string fixturePath(const std::string& name) {
    return ::testing::TempDir() + "ostrel_texture_" + std::to_string(getpid()) + "_" + name;
}

// Removes every file written through writeFile when the process ends.
inline void removeAtExit(const std::string& path) {
    static struct Written {
        std::vector<std::string> paths;
        ~Written() {
            for (const std::string& p : paths) {
                std::remove(p.c_str());
            }
        }
    } written;
    written.paths.push_back(path);
}

inline std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = fixturePath(name);
    removeAtExit(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline constexpr Rgba8 RED{255, 0, 0, 255};
inline constexpr Rgba8 GREEN{0, 255, 0, 255};
inline constexpr Rgba8 BLUE{0, 0, 255, 255};
inline constexpr Rgba8 WHITE{255, 255, 255, 255};

// Four size/2 blocks: red top left, green top right, blue bottom left, white
// bottom right.
inline PngPicture cornersPicture(unsigned size) {
    PngPicture picture(size, size, WHITE);
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const bool left = x < size / 2;
            const bool top = y < size / 2;
            picture.at(x, y) = top ? (left ? RED : GREEN) : (left ? BLUE : WHITE);
        }
    }
    return picture;
}
