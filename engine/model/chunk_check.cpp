/*
 * Checks that a 3DS byte stream is well formed before lib3ds reads it. Each chunk is a two-byte id
 * and a four-byte little-endian length that counts its own six-byte header; the walk reads every
 * chunk inside its parent's bounds and descends by id into editor and keyframer sections, checking
 * names, counted arrays, vertex and face indices, face groups and keyframe tracks. Keyframer nodes
 * leave id and parent links in the Checker, examined for duplicates and cycles only after the
 * walk, so a Checker serves one run.
 */
#include "model/chunk_check.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/whole_file.h"

namespace {

constexpr std::size_t CHUNK_HEADER = 6;
// Parent value that ends a chain of parents; a node without an id must carry it.
constexpr uint16_t NO_PARENT = 65535;
constexpr std::size_t NAME_LIMIT = 64;  // lib3ds names hold 63 characters and the terminator
// Flag-word bit marking a repeating track, the only kind whose frames are checked.
constexpr uint16_t TRACK_REPEATS = 0x0001;
// 2^24 = 16777216, the range in which a float holds every integer exactly.
constexpr int32_t EXACT_FLOAT_FRAMES = 1 << 24;

struct Chunk {
    uint16_t id;
    std::size_t data;  // first byte after the header
    std::size_t end;   // one past the last byte
};

// A node chunk without an id or a header leaves lib3ds's defaults: id 0 and parent 0.
struct NodeLink {
    bool hasId = false;
    uint16_t id = 0;
    uint16_t parent = 0;
};

class Checker {
public:
    Checker(const uint8_t* data, std::size_t size) : bytes(data), size(size) {}

    bool run() {
        if (size < CHUNK_HEADER) {
            return false;
        }
        Chunk root;
        // The root may end before size; bytes past its end are never examined.
        if (!readChunk(0, size, root)) {
            return false;
        }
        if (root.id != 0x4D4D && root.id != 0x3DAA && root.id != 0xC23D) {
            return false;
        }
        // nodeParentsSound reads the links walkRoot gathers, so the && order is required.
        return walkRoot(root) && nodeParentsSound();
    }

private:
    // Little-endian; callers must have shown that both bytes lie inside the buffer.
    uint16_t word(std::size_t at) const { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
    uint32_t dword(std::size_t at) const {
        return static_cast<uint32_t>(word(at)) | (static_cast<uint32_t>(word(at + 2)) << 16);
    }

    bool readChunk(std::size_t at, std::size_t parentEnd, Chunk& chunk) const {
        // Compares the remaining span rather than forming at + 6; at must not exceed parentEnd or
        // the unsigned difference wraps.
        if (parentEnd - at < CHUNK_HEADER) {
            return false;
        }
        const uint32_t length = dword(at + 2);
        // length counts the header: 6 is an empty chunk whose data equals its end, and anything
        // reaching past parentEnd fails.
        if (length < CHUNK_HEADER || length > parentEnd - at) {
            return false;
        }
        chunk = {word(at), at + CHUNK_HEADER, at + length};
        return true;
    }

    // Calls visit for every child chunk between begin and end; stops at the
    // first unsound one.
    template <typename Visit>
    bool children(std::size_t begin, std::size_t end, Visit visit) {
        // A fixed header larger than its chunk, for example leaves(c, 16) on ten data bytes, puts
        // begin past end; this fails rather than wrapping.
        if (begin > end) {
            return false;
        }
        std::size_t at = begin;
        // Each length is at least 6, so at always advances; children must tile the span exactly,
        // since a tail under six bytes fails readChunk.
        while (at < end) {
            Chunk chunk;
            if (!readChunk(at, end, chunk) || !visit(chunk)) {
                return false;
            }
            at = chunk.end;
        }
        return true;
    }

    // Offset just past a zero-terminated name starting at `at`, or 0 when the
    // name is unterminated or too long for lib3ds.
    std::size_t skipName(std::size_t at, std::size_t end) const {
        // The zero must fall within 64 bytes, so at most 63 characters; a two-character name at
        // offset 10 returns 13. Success is never 0, so 0 can mean failure.
        for (std::size_t i = at; i < end && i - at < NAME_LIMIT; ++i) {
            if (bytes[i] == 0) {
                return i + 1;
            }
        }
        return 0;
    }

    // Skips header fixed bytes, then only checks that the rest splits into well-formed chunks,
    // without looking inside them.
    bool leaves(const Chunk& c, std::size_t header) {
        return children(c.data + header, c.end, [](const Chunk&) { return true; });
    }

    bool walkRoot(const Chunk& root) {
        return children(root.data, root.end, [this](const Chunk& c) {
            switch (c.id) {
            case 0x3D3D: return walkEditor(c);
            case 0xB000: return walkKeyframer(c);
            default: return true;
            }
        });
    }

    bool walkEditor(const Chunk& editor) {
        return children(editor.data, editor.end, [this](const Chunk& c) {
            switch (c.id) {
            case 0xAFFF: return walkMaterial(c);
            case 0x4000: return walkObject(c);
            // The second argument of leaves is the number of fixed data bytes before the child
            // chunks.
            case 0x2100:
            case 0x1200: return leaves(c, 0);
            case 0x1300: return leaves(c, 4);
            case 0x2200:
            case 0x2302:
            case 0x2300: return leaves(c, 16);
            case 0x7001:
            case 0x3000: return walkViewport(c);
            default: return true;
            }
        });
    }

    // Material sub-chunks whose whole data must be a run of child chunks.
    static bool isMaterialContainer(uint16_t id) {
        switch (id) {
        case 0xA010:
        case 0xA020:
        case 0xA030:
        case 0xA040:
        case 0xA041:
        case 0xA050:
        case 0xA052:
        case 0xA053:
        case 0xA084:
        case 0xA200:
        case 0xA204:
        case 0xA210:
        case 0xA220:
        case 0xA230:
        case 0xA33A:
        case 0xA33C:
        case 0xA33D:
        case 0xA33E:
        case 0xA340:
        case 0xA342:
        case 0xA344:
        case 0xA346:
        case 0xA348:
        case 0xA34A:
        case 0xA34C: return true;
        default: return false;
        }
    }

    bool walkMaterial(const Chunk& material) {
        return children(material.data, material.end,
                        [this](const Chunk& c) { return isMaterialContainer(c.id) ? leaves(c, 0) : true; });
    }

    bool walkObject(const Chunk& object) {
        // Object data begins with a name; child chunks start after its terminator.
        const std::size_t afterName = skipName(object.data, object.end);
        if (afterName == 0) {
            return false;
        }
        return children(afterName, object.end, [this](const Chunk& c) {
            switch (c.id) {
            case 0x4100: return walkTriangles(c);
            case 0x4600: return walkLight(c);
            case 0x4700: return leaves(c, 32);
            default: return true;
            }
        });
    }

    bool walkLight(const Chunk& light) {
        // Twelve fixed bytes precede the children; a shorter light puts begin past end and fails
        // in children.
        return children(light.data + 12, light.end,
                        [this](const Chunk& c) { return c.id == 0x4610 ? leaves(c, 20) : true; });
    }

    // A counted array: a word count followed by count * stride bytes.
    bool countedArray(const Chunk& c, std::size_t stride, uint32_t& count) const {
        if (c.end - c.data < 2) {
            return false;
        }
        count = word(c.data);
        // count is at most 65535 and stride at most 12, so the sum cannot overflow 32 bits; three
        // points need 2 + 3 * 12 = 38 bytes.
        return 2 + count * stride <= c.end - c.data;
    }

    bool walkTriangles(const Chunk& tri) {
        uint32_t points = 0;
        uint32_t faces = 0;
        uint16_t maxIndex = 0;
        bool sound = children(tri.data, tri.end, [&](const Chunk& c) {
            uint32_t count = 0;
            switch (c.id) {
            case 0x4110:
                if (!countedArray(c, 12, count)) {
                    return false;
                }
                // A later point list overwrites this count; the index test waits until the whole
                // mesh is walked, so chunk order does not matter.
                points = count;
                return true;
            case 0x4111: return countedArray(c, 2, count);
            case 0x4140: return countedArray(c, 8, count);
            case 0x4120:
                if (!countedArray(c, 8, faces)) {
                    return false;
                }
                for (uint32_t f = 0; f < faces; ++f) {
                    for (int k = 0; k < 3; ++k) {
                        // Faces are 8 bytes: three index words and a flag word, which is not read.
                        const uint16_t index = word(c.data + 2 + 8 * f + 2 * k);
                        maxIndex = index > maxIndex ? index : maxIndex;
                    }
                }
                return walkFaceGroups(c, faces);
            default: return true;
            }
        });
        // maxIndex covers every face list seen; faces without any point list leave points 0 and
        // fail.
        return sound && (faces == 0 || maxIndex < points);
    }

    bool walkFaceGroups(const Chunk& faceArray, uint32_t faces) {
        // Face-group chunks follow the face array inside the same chunk; countedArray has already
        // shown that this start lies within it.
        return children(faceArray.data + 2 + 8 * faces, faceArray.end, [&](const Chunk& c) {
            switch (c.id) {
            case 0x4130: {
                const std::size_t afterName = skipName(c.data, c.end);
                // A group holds a name, a word count and that many face indices.
                if (afterName == 0 || c.end - afterName < 2) {
                    return false;
                }
                const uint32_t count = word(afterName);
                if (2 + 2 * count > c.end - afterName) {
                    return false;
                }
                for (uint32_t i = 0; i < count; ++i) {
                    // Each entry must name a face of this array.
                    if (word(afterName + 2 + 2 * i) >= faces) {
                        return false;
                    }
                }
                return true;
            }
            case 0x4150: return 4 * faces <= c.end - c.data;
            default: return true;
            }
        });
    }

    // lib3ds reads viewport chunks in the keyframer as it does in the editor.
    bool walkViewport(const Chunk& viewport) { return leaves(viewport, viewport.id == 0x7001 ? 14 : 0); }

    bool walkKeyframer(const Chunk& keyframer) {
        return children(keyframer.data, keyframer.end, [this](const Chunk& c) {
            if (c.id == 0x7001 || c.id == 0x3000) {
                return walkViewport(c);
            }
            return (c.id >= 0xB001 && c.id <= 0xB007) ? walkNode(c) : true;
        });
    }

    bool walkNode(const Chunk& node) {
        NodeLink link;
        const bool sound = children(node.data, node.end, [&](const Chunk& c) {
            switch (c.id) {
            case 0xB030:
                if (c.end - c.data < 2) {
                    return false;
                }
                link.hasId = true;
                link.id = word(c.data);
                return true;
            case 0xB010: {
                const std::size_t afterName = skipName(c.data, c.end);
                // After the name come two words and then the parent word, six bytes in all.
                if (afterName == 0 || c.end - afterName < 6) {
                    return false;
                }
                link.parent = word(afterName + 4);
                return true;
            }
            case 0xB020:
            case 0xB022:
            case 0xB025: return track(c, 12);
            case 0xB021: return track(c, 16);
            case 0xB023:
            case 0xB024:
            case 0xB027:
            case 0xB028: return track(c, 4);
            case 0xB029: return track(c, 0);
            case 0xB026: return track(c, 0, true);
            default: return true;
            }
        });
        if (sound) {
            links.push_back(link);
        }
        return sound;
    }

    // Keyframer track: flags, two unused dwords, a key count, then per key a
    // frame, a flag word announcing up to five spline floats, and the value.
    bool track(const Chunk& c, std::size_t valueSize, bool namedValue = false) const {
        std::size_t at = c.data;
        // Header: flags word, two dwords, then the key count dword at offset 10, fourteen bytes in
        // all.
        if (c.end - at < 14) {
            return false;
        }
        const bool repeats = (word(at) & TRACK_REPEATS) != 0;
        const auto keys = static_cast<int32_t>(dword(at + 10));
        // Counts of 2^31 and above read as negative and fail.
        if (keys < 0) {
            return false;
        }
        at += 14;
        // Below every int32 frame, so the first key always passes the order test.
        int64_t previousFrame = INT64_MIN;
        for (int32_t k = 0; k < keys; ++k) {
            if (c.end - at < 6) {
                return false;
            }
            const auto frame = static_cast<int32_t>(dword(at));
            if (repeats && !repeatingFrameSound(frame, previousFrame)) {
                return false;
            }
            previousFrame = frame;
            const uint16_t flags = word(at + 4);
            at += 6;
            for (int bit = 0; bit < 5; ++bit) {
                // Each of the five low flag bits adds one float; flags 0x0005 add 8 bytes.
                at += (flags >> bit) & 1 ? 4 : 0;
            }
            // Checked first so that c.end - at below cannot wrap.
            if (at > c.end) {
                return false;
            }
            if (namedValue) {
                at = skipName(at, c.end);
                if (at == 0) {
                    return false;
                }
            } else if (c.end - at < valueSize) {
                return false;
            } else {
                at += valueSize;
            }
        }
        return true;
    }

    // lib3ds evaluates a repeating track past its last key by wrapping the
    // frame in floating point and then looking for the key interval that
    // holds it; when none does, it follows a null pointer. Keys that come in
    // order, each frame within 2^24 of zero (where every integer is exact as
    // a float, so the wrap lands exactly on a key interval), always leave one.
    static bool repeatingFrameSound(int32_t frame, int64_t previousFrame) {
        // Frames must strictly increase and stay within plus or minus 2^24.
        return frame > previousFrame && frame >= -EXACT_FLOAT_FRAMES && frame <= EXACT_FLOAT_FRAMES;
    }

    // lib3ds links each node under the node whose id its parent names and
    // re-links earlier nodes on every insertion: a node that is its own
    // ancestor makes that recurse without end.
    bool nodeParentsSound() const {
        std::map<uint16_t, uint16_t> parentOf;
        for (const NodeLink& link : links) {
            if (!link.hasId) {
                // An id-less node must carry NO_PARENT; one that also lacks a 0xB010 chunk keeps
                // the default parent 0 and fails.
                if (link.parent != NO_PARENT) {
                    return false;
                }
                continue;
            }
            // Self-parenting fails, and so does a second node with an id already in the map.
            if (link.parent == link.id || !parentOf.emplace(link.id, link.parent).second) {
                return false;
            }
        }
        // Follows each chain upward until NO_PARENT or an id no node owns; revisiting an id is a
        // cycle, so 1 under 2 and 2 under 1 gives 1, 2, then 1 again.
        for (const auto& entry : parentOf) {
            std::set<uint16_t> seen{entry.first};
            uint16_t parent = entry.second;
            while (parent != NO_PARENT) {
                if (!seen.insert(parent).second) {
                    return false;
                }
                auto next = parentOf.find(parent);
                if (next == parentOf.end()) {
                    break;
                }
                parent = next->second;
            }
        }
        return true;
    }

    const uint8_t* bytes;
    std::size_t size;
    std::vector<NodeLink> links;
};

}  // namespace

bool is3dsDataSound(const uint8_t* data, std::size_t size) { return Checker(data, size).run(); }

bool is3dsFileSound(const char* path) {
    std::vector<uint8_t> data;
    return platform::readWholeFile(path, data) && is3dsDataSound(data.data(), data.size());
}
