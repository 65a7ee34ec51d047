// The structural checks that keep damaged PNG and JPEG files away from DevIL:
// a PNG cut short, or with a chunk length past its end, would make DevIL's
// libpng reader spin forever; a header with an absurd size would make it ask
// for gigabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "png_fixture.h"
#include "texture/jpeg_check.h"
#include "texture/png_check.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using texture_detail::isJpegDataSound;
using texture_detail::isPngDataSound;

// A chunk type and its payload; png() adds the length and CRC.
struct Chunk {
    const char* type;
    Bytes data;
};

// Builds the 13-byte IHDR body: width and height big-endian, then bit depth, colour type and three
// zero bytes for compression, filter and interlace; the defaults give 8-bit RGBA.
Bytes header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colourType = 6) {
    Bytes data;
    png_fixture::putBigEndian(data, width);
    png_fixture::putBigEndian(data, height);
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return data;
}

// Writes the PNG signature, then the chunks exactly in the order given with no IEND added, so
// tests can build misordered or incomplete files.
Bytes png(const std::vector<Chunk>& chunks) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& chunk : chunks) {
        png_fixture::putChunk(file, chunk.type, chunk.data);
    }
    return file;
}

bool pngSound(const Bytes& b) { return isPngDataSound(b.data(), b.size()); }
bool jpegSound(const Bytes& b) { return isJpegDataSound(b.data(), b.size()); }

// Data for a 4 by 4 RGBA picture: four rows of one filter byte and 16 colour bytes, 68 zero bytes
// in all, in a stored zlib stream.
const Bytes IMAGE_DATA = png_fixture::zlibStored(Bytes(4 * (1 + 4 * 4), 0));

TEST(PngCheckTest, AcceptsAWholePictureAndRefusesItCutAnywhere) {
    const Bytes whole = cornersPicture(4).png();
    ASSERT_TRUE(pngSound(whole));
    // Every proper prefix, the empty one included, must be refused.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(pngSound(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))))
            << "accepted " << length << " of " << whole.size() << " bytes";
    }
}

struct PngCase {
    const char* what;
    Bytes file;
    bool sound;
};

// Overwrites the big-endian length field at chunkAt and leaves the type, data and CRC as they
// were; 100000 is written as 00 01 86 A0.
Bytes withLength(Bytes file, std::size_t chunkAt, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) {
        file[chunkAt + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    }
    return file;
}

TEST(PngCheckTest, RefusesWhatLibpngWouldMishandle) {
    const Bytes good = png({{"IHDR", header(4, 4)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}});
    // The IDAT length field starts after the 8-byte signature and the IHDR chunk, which is 12
    // bytes of length, type and CRC plus its 13-byte body: 33.
    const std::size_t idat = 8 + 12 + 13;
    Bytes badCrc = good;
    // idat + 8 is the first IDAT data byte, past its length and type, so flipping a bit there
    // leaves the length right and only the CRC wrong.
    badCrc[idat + 8] ^= 1;
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    const PngCase cases[] = {
        {"a whole picture", good, true},
        {"ancillary chunks between the header and the data",
         png({{"IHDR", header(4, 4)}, {"tEXt", Bytes{'a', 0, 'b'}}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}), true},
        {"the data split over several IDAT chunks",
         png({{"IHDR", header(4, 4)},
              {"IDAT", Bytes(IMAGE_DATA.begin(), IMAGE_DATA.begin() + 5)},
              {"IDAT", Bytes(IMAGE_DATA.begin() + 5, IMAGE_DATA.end())},
              {"IEND", {}}}),
         true},
        {"wrong signature", badSignature, false},
        {"chunk length past the end of the file", withLength(good, idat, 100000), false},
        {"chunk length that is negative as a signed number", withLength(good, idat, 0x80000000u), false},
        {"chunk length -1", withLength(good, idat, 0xFFFFFFFFu), false},
        {"chunk length 0 (the CRC no longer matches)", withLength(good, idat, 0), false},
        {"bad CRC", badCrc, false},
        {"no IEND", png({{"IHDR", header(4, 4)}, {"IDAT", IMAGE_DATA}}), false},
        {"IEND with data", png({{"IHDR", header(4, 4)}, {"IDAT", IMAGE_DATA}, {"IEND", {1}}}), false},
        {"no image data", png({{"IHDR", header(4, 4)}, {"IEND", {}}}), false},
        {"header not first", png({{"tEXt", Bytes{'a', 0}}, {"IHDR", header(4, 4)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}),
         false},
        {"two headers", png({{"IHDR", header(4, 4)}, {"IHDR", header(4, 4)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}),
         false},
        {"IDAT chunks not in one run",
         png({{"IHDR", header(4, 4)},
              {"IDAT", Bytes(IMAGE_DATA.begin(), IMAGE_DATA.begin() + 5)},
              {"tEXt", Bytes{'a', 0}},
              {"IDAT", Bytes(IMAGE_DATA.begin() + 5, IMAGE_DATA.end())},
              {"IEND", {}}}),
         false},
        {"chunk type that is not letters", png({{"IHDR", header(4, 4)}, {"ID@T", IMAGE_DATA}, {"IEND", {}}}), false},
        {"width 0", png({{"IHDR", header(0, 4)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}), false},
        {"height past the largest side", png({{"IHDR", header(4, 20000)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}), false},
        {"more pixels than a texture is loaded from",
         png({{"IHDR", header(8192, 8192)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}), false},
        {"bit depth the colour type does not allow",
         png({{"IHDR", header(4, 4, 4, 6)}, {"IDAT", IMAGE_DATA}, {"IEND", {}}}), false},
    };
    for (const PngCase& c : cases) {
        EXPECT_EQ(pngSound(c.file), c.sound) << c.what;
    }
}

// Segments of a baseline JPEG as the check sees them; the check reads
// structure only, so the tables and the scan need not decode.
Bytes segment(std::uint8_t marker, const Bytes& body) {
    // The length field counts its own two bytes and the body but not the marker: a 65-byte body
    // gives 67, written 00 43.
    const auto length = static_cast<std::uint16_t>(body.size() + 2);
    Bytes bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A frame header: 8-bit precision, height before width, both big-endian, then one component with
// id 1, sampling 0x11 and table 0.
Bytes frame(std::uint16_t width, std::uint16_t height) {
    Bytes body = {8,
                  static_cast<std::uint8_t>(height >> 8),
                  static_cast<std::uint8_t>(height),
                  static_cast<std::uint8_t>(width >> 8),
                  static_cast<std::uint8_t>(width),
                  1,
                  1,
                  0x11,
                  0};
    return segment(0xC0, body);
}

// Start-of-image marker, the segments in order, the scan data and, unless end is false, the
// end-of-image marker; the default scan data holds an FF followed by 00, the escaped form of an FF
// byte.
Bytes jpeg(const std::vector<Bytes>& segments, const Bytes& scanData = {0x12, 0xFF, 0x00, 0x34}, bool end = true) {
    Bytes file = {0xFF, 0xD8};
    for (const Bytes& s : segments) {
        file.insert(file.end(), s.begin(), s.end());
    }
    file.insert(file.end(), scanData.begin(), scanData.end());
    if (end) {
        file.insert(file.end(), {0xFF, 0xD9});
    }
    return file;
}

TEST(JpegCheckTest, AcceptsAWholePictureAndRefusesItCutAnywhere) {
    // A start-of-scan header for one component; the scan data follows it directly.
    const Bytes scanHeader = segment(0xDA, {1, 1, 0, 0, 63, 0});
    // Segments before and after the frame header make some of the cuts fall inside them too.
    const Bytes whole = jpeg({segment(0xE0, Bytes(14, 0)), segment(0xDB, Bytes(65, 1)), frame(16, 16),
                              segment(0xC4, Bytes(20, 0)), scanHeader});
    ASSERT_TRUE(jpegSound(whole));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(jpegSound(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))))
            << "accepted " << length << " of " << whole.size() << " bytes";
    }
}

TEST(JpegCheckTest, RefusesDamagedSegmentsAndSizes) {
    const Bytes scanHeader = segment(0xDA, {1, 1, 0, 0, 63, 0});
    Bytes longSegment = segment(0xDB, Bytes(65, 1));
    // A high length byte of FF makes the length 0xFF43, 65347, far past the end of the file.
    longSegment[2] = 0xFF;
    Bytes shortSegment = segment(0xDB, Bytes(65, 1));
    // Length 1 is less than the two bytes the length field itself takes.
    shortSegment[2] = 0;
    shortSegment[3] = 1;
    const struct {
        const char* what;
        Bytes file;
        bool sound;
    } cases[] = {
        {"a whole picture", jpeg({frame(16, 16), scanHeader}), true},
        {"a progressive frame", jpeg({segment(0xC2, {8, 0, 16, 0, 16, 1, 1, 0x11, 0}), scanHeader}), true},
        {"no start-of-image marker", Bytes{0x00, 0xD8, 0xFF, 0xD9}, false},
        {"segment length past the end of the file", jpeg({longSegment, frame(16, 16), scanHeader}), false},
        {"segment length below its own two bytes", jpeg({shortSegment, frame(16, 16), scanHeader}), false},
        {"scan before any frame", jpeg({scanHeader}), false},
        {"no end-of-image marker", jpeg({frame(16, 16), scanHeader}, {0x12, 0x34}, false), false},
        {"an escaped FF in the scan is not the end", jpeg({frame(16, 16), scanHeader}, {0xFF, 0x00, 0xD9}, false),
         false},
        {"width 0", jpeg({frame(0, 16), scanHeader}), false},
        {"height 0 (left to a later marker)", jpeg({frame(16, 0), scanHeader}), false},
        {"more pixels than a texture is loaded from", jpeg({frame(65535, 65535), scanHeader}), false},
        {"frame header with more components than its length holds",
         jpeg({segment(0xC0, {8, 0, 16, 0, 16, 3, 1, 0x11, 0}), scanHeader}), false},
        {"two frame headers", jpeg({frame(16, 16), frame(16, 16), scanHeader}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jpegSound(c.file), c.sound) << c.what;
    }
}

}  // namespace
