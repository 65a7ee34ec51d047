// The structural check that keeps damaged 3DS files away from lib3ds.
#include <gtest/gtest.h>
#include <lib3ds/file.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/chunk_check.h"
#include "model3ds.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a little-endian 16-bit word, so bytes 0x34, 0x12 give 0x1234.
uint16_t word(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// Combines two words, low word first.
uint32_t dword(const Bytes& b, std::size_t at) { return word(b, at) | (static_cast<uint32_t>(word(b, at + 2)) << 16); }
// Writes a word low byte first, the inverse of word().
void putWord(Bytes& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void putDword(Bytes& b, std::size_t at, uint32_t v) {
    putWord(b, at, static_cast<uint16_t>(v));
    putWord(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Offsets of every chunk with the given id, found by descending the
// containers a writer of ours produces.
void collect(const Bytes& b, std::size_t begin, std::size_t end, uint16_t id, std::vector<std::size_t>& found) {
    // Each chunk has a 6-byte header, a 2-byte id and then a 4-byte length that counts the header,
    // so the walk steps from chunk to chunk by length.
    for (std::size_t at = begin; at + 6 <= end;) {
        const uint16_t chunk = word(b, at);
        const uint32_t length = dword(b, at + 2);
        if (chunk == id) {
            found.push_back(at);
        }
        std::size_t data = at + 6;
        switch (chunk) {
        case 0x4D4D:
        case 0x3D3D:
        case 0xB000:
        case 0x4100:
        case 0xAFFF:
        case 0xB002:
        case 0xB005:
        case 0xB006:
        // Children of these ids start right after the header, and the recursion ends at the
        // chunk's own end.
        case 0xB007: collect(b, data, at + length, id, found); break;
        case 0x4000:
            // Children here follow a NUL-terminated name.
            collect(b, data + std::strlen(reinterpret_cast<const char*>(&b[data])) + 1, at + length, id, found);
            break;
        // Children here follow a 2-byte count and 8 bytes per entry, so a count of 12 puts them 98
        // bytes into the data.
        case 0x4120: collect(b, data + 2 + 8 * word(b, data), at + length, id, found); break;
        default: break;
        }
        at += length;
    }
}

std::size_t chunkAt(const Bytes& b, uint16_t id, std::size_t occurrence = 0) {
    std::vector<std::size_t> found;
    collect(b, 0, b.size(), id, found);
    // at() throws when fewer occurrences exist, failing the test instead of returning a bogus
    // offset.
    return found.at(occurrence);
}

// Appends a chunk at the end of the keyframer section, which lies directly in the root.
void appendToKeyframer(Bytes& b, const Bytes& chunk) {
    const std::size_t keyframer = chunkAt(b, 0xB000);
    // The old length is read before the insert; the insert lies after the keyframer's header, so
    // its offset stays valid.
    const uint32_t length = dword(b, keyframer + 2);
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(keyframer + length), chunk.begin(), chunk.end());
    putDword(b, keyframer + 2, length + static_cast<uint32_t>(chunk.size()));
    // The root chunk starts at 0, so its length is at offset 2.
    putDword(b, 2, dword(b, 2) + static_cast<uint32_t>(chunk.size()));
}

// Gives the first position track (one key) a second key, a copy of the first,
// sets the two key frames and the track's repeat flag, and grows every chunk
// around it.
Bytes withTwoKeys(Bytes b, int32_t firstFrame, int32_t secondFrame, bool repeats) {
    const std::size_t track = chunkAt(b, 0xB020);
    const std::size_t trackEnd = track + dword(b, track + 2);
    // Past the 6-byte header, the repeat flag sits at +6, the key count at +16 and the single key
    // from +20 to the track's end.
    const std::size_t key = track + 6 + 14;
    const Bytes keyBytes(b.begin() + static_cast<std::ptrdiff_t>(key),
                         b.begin() + static_cast<std::ptrdiff_t>(trackEnd));
    std::vector<std::size_t> enclosing = {0, chunkAt(b, 0xB000), track};
    std::vector<std::size_t> nodes;
    collect(b, 0, b.size(), 0xB002, nodes);
    for (std::size_t node : nodes) {
        // A node encloses the track when the track's start lies strictly inside the node.
        if (node < track && track < node + dword(b, node + 2)) {
            enclosing.push_back(node);
        }
    }
    const auto grown = static_cast<uint32_t>(keyBytes.size());
    // Every enclosing chunk starts before trackEnd, so inserting there leaves their offsets valid
    // while each length grows by one key.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(trackEnd), keyBytes.begin(), keyBytes.end());
    for (std::size_t chunk : enclosing) {
        putDword(b, chunk + 2, dword(b, chunk + 2) + grown);
    }
    putWord(b, track + 6, repeats ? 1 : 0);
    putDword(b, track + 6 + 10, 2);
    putDword(b, key, static_cast<uint32_t>(firstFrame));
    // The copied key begins at the old trackEnd.
    putDword(b, trackEnd, static_cast<uint32_t>(secondFrame));
    return b;
}

// Builds one scene per suite, saves it and keeps its bytes in sound; each test damages a copy.
class ChunkCheckTest : public ::testing::Test {
protected:
    // One mesh with a material group and smoothing, a light, and three nodes:
    // a dummy (id 0) with two instances (ids 1 and 2) under it.
    static void SetUpTestSuite() {
        model3ds::Scene scene;
        scene.addMaterial({"Paint"});
        scene.addMesh(model3ds::makeBox("Box", {0, 0, 0}, {1, 1, 1}, "Paint"));
        scene.addLight({"Lamp", {0, 5, 0}});
        const uint16_t group = scene.addDummyNode("Group", model3ds::NO_PARENT);
        model3ds::Node node;
        node.name = "Box";
        node.parent = group;
        node.instance = "A";
        scene.addNode(node);
        node.instance = "B";
        scene.addNode(node);
        // save takes a path, so the bytes round-trip through a temporary file that is removed
        // afterwards.
        const std::string file = std::filesystem::temp_directory_path() / "ostrel-chunk-check.3ds";
        scene.save(file);
        std::ifstream in(file, std::ios::binary);
        sound = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
    }

    static bool check(const Bytes& b) { return is3dsDataSound(b.data(), b.size()); }

    // inline lets the static be defined inside the class.
    static inline Bytes sound;
};

TEST_F(ChunkCheckTest, AcceptsWhatOurWriterSaves) {
    ASSERT_GT(sound.size(), 100u);
    EXPECT_TRUE(check(sound));
}

TEST_F(ChunkCheckTest, RejectsEveryTruncation) {
    // Every proper prefix, from empty to one byte short, must be rejected.
    for (std::size_t length = 0; length < sound.size(); ++length) {
        Bytes cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(check(cut)) << "accepted " << length << " of " << sound.size() << " bytes";
    }
}

struct Damage {
    const char* what;
    void (*apply)(Bytes&);
};

// Each entry damages one spot of a copy, located with chunkAt, so the offsets follow the writer's
// layout.
const Damage damages[] = {
    {"not a 3DS file", [](Bytes& b) { putWord(b, 0, 0x1234); }},
    {"chunk length 0 (lib3ds loops forever)", [](Bytes& b) { putDword(b, chunkAt(b, 0x4110) + 2, 0); }},
    {"chunk longer than its parent", [](Bytes& b) { putDword(b, chunkAt(b, 0x4110) + 2, 100000); }},
    {"point count beyond the chunk", [](Bytes& b) { putWord(b, chunkAt(b, 0x4110) + 6, 5000); }},
    {"face count beyond the chunk", [](Bytes& b) { putWord(b, chunkAt(b, 0x4120) + 6, 0xFFFF); }},
    {"texel count beyond the chunk", [](Bytes& b) { putWord(b, chunkAt(b, 0x4140) + 6, 5000); }},
    {"face index past the points", [](Bytes& b) { putWord(b, chunkAt(b, 0x4120) + 8 + 8 * 3 + 2, 24); }},
    {"material group naming a face past the list",
     [](Bytes& b) {
         const std::size_t group = chunkAt(b, 0x4130);
         // The face list begins after the group's NUL-terminated name; list + 2 is the first face
         // after the count.
         const std::size_t list = group + 6 + std::strlen(reinterpret_cast<const char*>(&b[group + 6])) + 1;
         // 12 is one past the last index of the 12 faces.
         putWord(b, list + 2, 12);
     }},
    {"face count one above the faces listed", [](Bytes& b) { putWord(b, chunkAt(b, 0x4120) + 6, 13); }},
    {"unterminated object name",
     [](Bytes& b) {
         const std::size_t object = chunkAt(b, 0x4000);
         // 80 'x' bytes overwrite the name and its terminator.
         std::memset(&b[object + 6], 'x', 80);
     }},
    {"track announcing more keys than it holds", [](Bytes& b) { putDword(b, chunkAt(b, 0xB020) + 6 + 10, 1000000); }},
    {"node that is its own parent",
     [](Bytes& b) {
         const std::size_t header = chunkAt(b, 0xB010, 0);
         // The parent word lies 4 bytes after the header's NUL-terminated name; 0 makes the first
         // node its own parent.
         putWord(b, header + 6 + std::strlen(reinterpret_cast<const char*>(&b[header + 6])) + 1 + 4, 0);
     }},
    {"two nodes that are each other's parent",
     [](Bytes& b) {
         const std::size_t header = chunkAt(b, 0xB010, 0);
         // Parent 1 makes the first node and its child point at each other.
         putWord(b, header + 6 + std::strlen(reinterpret_cast<const char*>(&b[header + 6])) + 1 + 4, 1);
     }},
    {"node without its header (lib3ds then takes parent 0)",
     [](Bytes& b) { putWord(b, chunkAt(b, 0xB010, 0), 0xB011); }},
    {"two nodes with one id", [](Bytes& b) { putWord(b, chunkAt(b, 0xB030, 2) + 6, 1); }},
    {"keyframer viewport layout with a zero-length child (lib3ds loops forever)",
     [](Bytes& b) {
         // Length 26 is 6 header bytes, 14 zero bytes and a 6-byte child header whose length is 0.
         Bytes layout = {0x01, 0x70, 26, 0, 0, 0};
         layout.resize(layout.size() + 14, 0);
         layout.insert(layout.end(), {0x11, 0x70, 0, 0, 0, 0});
         appendToKeyframer(b, layout);
     }},
    {"keyframer default view with a zero-length child",
     [](Bytes& b) {
         // Length 12 is the header plus one child header whose length is 0.
         appendToKeyframer(b, {0x00, 0x30, 12, 0, 0, 0, 0x10, 0x30, 0, 0, 0, 0});
     }},
};

TEST_F(ChunkCheckTest, RejectsDamageLib3dsWouldMishandle) {
    for (const Damage& damage : damages) {
        Bytes damaged = sound;
        damage.apply(damaged);
        EXPECT_FALSE(check(damaged)) << damage.what;
    }
}

// lib3ds wraps the frame of a repeating track in floating point and follows a
// null pointer when the wrapped frame falls between no two keys.
TEST_F(ChunkCheckTest, RepeatingTracksNeedKeyFramesInOrderThatFloatsTellApart) {
    const struct {
        const char* what;
        int32_t first;
        int32_t second;
        bool repeats;
        bool sound;
    } cases[] = {
        {"repeating, frames 0 and 10", 0, 10, true, true},
        {"repeating, frames -2^24 and 2^24", -16777216, 16777216, true, true},
        {"repeating, frames -30 and -20 (frame 0 lies past the last key)", -30, -20, true, true},
        {"not repeating, frames out of order (lib3ds sorts them)", 10, 0, false, true},
        {"repeating, frames -16777217 and -16777216 (one float)", -16777217, -16777216, true, false},
        {"repeating, frames out of order", 10, 0, true, false},
        {"repeating, the same frame twice", 5, 5, true, false},
        {"repeating, a frame past 2^24", 0, 16777217, true, false},
        {"repeating, a frame below -2^24", -16777218, 0, true, false},
    };
    const std::string file = std::filesystem::temp_directory_path() / "ostrel-chunk-track.3ds";
    // 2^24 = 16777216 is where floats stop telling consecutive ints apart: -16777217 rounds to
    // -16777216, so two keys would share one frame.
    for (const auto& c : cases) {
        const Bytes damaged = withTwoKeys(sound, c.first, c.second, c.repeats);
        // ASSERT stops at the first case whose verdict differs.
        ASSERT_EQ(check(damaged), c.sound) << c.what;
        if (!c.sound) {
            continue;
        }
        {
            // The block closes the stream, so the bytes are on disk before the load.
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        }
        Lib3dsFile* loaded = lib3ds_file_load(file.c_str());
        ASSERT_NE(loaded, nullptr) << c.what;
        // Evaluating at frame 0 exercises the wrapping of repeating tracks.
        lib3ds_file_eval(loaded, 0.0f);
        lib3ds_file_free(loaded);
    }
    std::filesystem::remove(file);
}

TEST_F(ChunkCheckTest, MissingFileIsNotSound) { EXPECT_FALSE(is3dsFileSound("/nonexistent/ostrel/model.3ds")); }

// Whatever the check lets through must load and free without a crash.
TEST_F(ChunkCheckTest, RandomlyDamagedFilesThatPassLoadSafely) {
    // A fixed seed damages the same bytes on every run.
    std::mt19937 random(1234);
    const std::string file = std::filesystem::temp_directory_path() / "ostrel-chunk-fuzz.3ds";
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes damaged = sound;
        for (int k = 0; k < 3; ++k) {
            // Each round overwrites three bytes at random positions.
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        }
        if (!check(damaged)) {
            continue;
        }
        ++accepted;
        {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        }
        // Loading may still fail and return null; only a loaded file is evaluated and freed.
        if (Lib3dsFile* loaded = lib3ds_file_load(file.c_str())) {
            lib3ds_file_eval(loaded, 0.0f);
            lib3ds_file_free(loaded);
        }
    }
    std::filesystem::remove(file);
    // At least one file must pass, or the load path never ran.
    EXPECT_GT(accepted, 0);
}

}  // namespace
