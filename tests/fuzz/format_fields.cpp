/*
 * Finds the byte positions of length, count, size and offset fields in PNG, JPEG, 3DS, Impulse
 * Tracker and TrueType files, and returns them as named Field records for a fuzzer to change. It
 * also builds two kinds of ready-made damaged copies: 3DS keyframe tracks given a second key, and
 * TrueType faces with small units per em. Each parser walks its format's own layout and stops at a
 * length that runs past the end, so a truncated file yields the fields found up to that point.
 * Every read and write goes through readField and writeField, with a flag choosing big- or
 * little-endian order.
 */
#include "fuzz/format_fields.h"

#include <cstring>
#include <string>

namespace fuzz {

namespace {

// These wrappers read with an unnamed Field; the name only matters for the records handed back to
// callers.
uint32_t bigEndian(const Bytes& b, std::size_t at, int width) { return readField(b, {at, width, true, ""}); }
uint32_t littleEndian(const Bytes& b, std::size_t at, int width) { return readField(b, {at, width, false, ""}); }

// Fixed width, keeping only the low digits: hex(0x1FF, 2) is "FF", and hex(0xB0, 4) is "00B0".
std::string hex(uint32_t value, int digits) {
    static const char* const figures = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = figures[value & 15];
    }
    return text;
}

// ---- 3DS: a tree of chunks, each an id word and a length dword ----

struct Chunk3ds {
    uint16_t id;
    // Offset of the chunk's id word; end is one past its last byte, so the payload is offset + 6
    // to end.
    std::size_t offset;
    std::size_t end;
    std::vector<std::size_t> ancestors;  // offsets of the enclosing chunks, outermost first
};

// Ids in this range are handled as keyframer tracks: a flags word at the payload start, a key
// count at payload + 10 and the first key at payload + 14.
bool isTrack(uint16_t id) { return id >= 0xB020 && id <= 0xB029; }

// Offset of the first child chunk, or 0 when the chunk holds no children
// that lib3ds reads.
std::size_t childrenStart(const Bytes& b, uint16_t id, std::size_t data, std::size_t end) {
    // Ids in the first list hold their children right after the 6-byte header. 0x4000 has a
    // NUL-terminated string first, so its children start just past the NUL, or it has none if
    // there is no NUL. 0x4120 starts with a count word followed by that many 8-byte entries, so a
    // count of 3 puts its children at data + 2 + 24.
    switch (id) {
    case 0x4D4D:
    case 0x3D3D:
    case 0xB000:
    case 0x4100:
    case 0xAFFF:
    case 0xB001:
    case 0xB002:
    case 0xB003:
    case 0xB004:
    case 0xB005:
    case 0xB006:
    case 0xB007:
    case 0xA200:
    case 0xA204:
    case 0xA210:
    case 0xA220:
    case 0xA230: return data;
    case 0x4000: {
        const void* nul = std::memchr(&b[data], 0, end - data);
        return nul ? static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - b.data()) + 1 : 0;
    }
    case 0x4120: return end - data >= 2 ? data + 2 + 8 * static_cast<std::size_t>(littleEndian(b, data, 2)) : 0;
    default: return 0;
    }
}

void walk3ds(const Bytes& b, std::size_t begin, std::size_t end, std::vector<std::size_t>& ancestors,
             std::vector<Chunk3ds>& chunks) {
    // Each pass needs room for a full 6-byte header, an id word and a length dword.
    for (std::size_t at = begin; at + 6 <= end;) {
        const uint16_t id = static_cast<uint16_t>(littleEndian(b, at, 2));
        const uint32_t length = littleEndian(b, at + 2, 4);
        // A length below the header size, or past the enclosing chunk, ends only this level; the
        // chunks already recorded are kept.
        if (length < 6 || length > end - at) {
            return;
        }
        // The ancestor list is copied as it stands, so each chunk records exactly the chain of
        // chunks enclosing it.
        chunks.push_back({id, at, at + length, ancestors});
        const std::size_t children = childrenStart(b, id, at + 6, at + length);
        // A count word can place the children past the chunk's end, and then the chunk is not
        // descended into.
        if (children != 0 && children <= at + length) {
            ancestors.push_back(at);
            walk3ds(b, children, at + length, ancestors, chunks);
            ancestors.pop_back();
        }
        at += length;
    }
}

std::vector<Chunk3ds> chunks3ds(const Bytes& b) {
    std::vector<Chunk3ds> chunks;
    std::vector<std::size_t> ancestors;
    walk3ds(b, 0, b.size(), ancestors, chunks);
    return chunks;
}

// Bytes of one key's frame, flags and spline floats.
std::size_t keyHeaderSize(const Bytes& b, std::size_t key) {
    // A key is a 4-byte frame and a 2-byte flags word, followed by one 4-byte float for each of
    // the five low flag bits that is set: flags 0x0005 give 6 + 2 * 4 = 14 bytes.
    const uint32_t flags = littleEndian(b, key + 4, 2);
    std::size_t size = 6;
    for (int bit = 0; bit < 5; ++bit) {
        size += (flags >> bit) & 1 ? 4 : 0;
    }
    return size;
}

}  // namespace

std::vector<Field> pngFields(const Bytes& file) {
    std::vector<Field> fields;
    // Walking starts after the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, its
    // data and a 4-byte CRC. The length field is recorded before it is checked, so a chunk whose
    // length runs past the end still has that length listed.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = bigEndian(file, at, 4);
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        fields.push_back({at, 4, true, "PNG " + type + " length"});
        if (type == "IHDR" && length >= 8) {
            fields.push_back({at + 8, 4, true, "PNG width"});
            fields.push_back({at + 12, 4, true, "PNG height"});
        }
        if (length > file.size() - at - 12) {
            break;
        }
        at += 12 + length;
    }
    return fields;
}

std::vector<Field> jpegFields(const Bytes& file) {
    std::vector<Field> fields;
    // Walking starts past the 2-byte start marker and goes on only while the position holds a
    // 0xFF. Markers without a length field are stepped over by 2, and the C0 to C2 frame headers
    // carry a precision byte followed by height and width.
    for (std::size_t at = 2; at + 4 <= file.size() && file[at] == 0xFF;) {
        const uint8_t marker = file[at + 1];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        fields.push_back({at + 2, 2, true, "JPEG segment FF" + hex(marker, 2) + " length"});
        if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && at + 9 <= file.size()) {
            fields.push_back({at + 5, 2, true, "JPEG height"});
            fields.push_back({at + 7, 2, true, "JPEG width"});
        }
        // After DA the entropy-coded data follows, which has no segment structure, and D9 ends the
        // image.
        if (marker == 0xDA || marker == 0xD9) {
            break;
        }
        // A segment's length counts itself but not the two marker bytes, hence the extra 2.
        at += 2 + bigEndian(file, at + 2, 2);
    }
    return fields;
}

std::vector<Field> model3dsFields(const Bytes& file) {
    std::vector<Field> fields;
    for (const Chunk3ds& chunk : chunks3ds(file)) {
        const std::string id = hex(chunk.id, 4);
        fields.push_back({chunk.offset + 2, 4, false, "3DS chunk " + id + " length"});
        const std::size_t data = chunk.offset + 6;
        // These three ids open with a count word; it is listed only when the payload holds at
        // least 2 bytes.
        if ((chunk.id == 0x4110 || chunk.id == 0x4120 || chunk.id == 0x4140) && chunk.end - data >= 2) {
            fields.push_back({data, 2, false, "3DS chunk " + id + " count"});
        }
        if (isTrack(chunk.id) && chunk.end - data >= 18) {
            fields.push_back({data, 2, false, "3DS track " + id + " flags"});
            fields.push_back({data + 10, 4, false, "3DS track " + id + " key count"});
            fields.push_back({data + 14, 4, false, "3DS track " + id + " first key frame"});
        }
    }
    return fields;
}

// For at most eight single-key tracks, id 0xB026 excepted, the key is copied after the track's
// end, and the track and each enclosing chunk grow by the key's size. Bit 0 of the flags is set,
// the key count becomes 2 and the two keys take one of four frame pairs, giving up to 32 mutants.
std::vector<Mutant> model3dsRepeatingTrackMutants(const Bytes& file) {
    constexpr std::size_t TRACKS = 8;
    const struct {
        const char* what;
        int32_t first;
        int32_t second;
    } frames[] = {
        {"frames -16777217 and -16777216 (one float)", -16777217, -16777216},
        {"frames 16777217 and 16777218 (one float)", 16777217, 16777218},
        {"frames 10 and 0 (out of order)", 10, 0},
        {"frames -2147483648 and 2147483647", INT32_MIN, INT32_MAX},
    };
    std::vector<Mutant> mutants;
    std::size_t tracks = 0;
    for (const Chunk3ds& track : chunks3ds(file)) {
        const std::size_t data = track.offset + 6;
        if (!isTrack(track.id) || track.id == 0xB026 || track.end - data < 20 ||
            littleEndian(file, data + 10, 4) != 1 || tracks++ == TRACKS) {
            continue;
        }
        const std::size_t key = data + 14;
        const Bytes keyBytes(file.begin() + static_cast<std::ptrdiff_t>(key),
                             file.begin() + static_cast<std::ptrdiff_t>(track.end));
        // A track whose only key is cut short by the track's end cannot be copied whole, so it is
        // passed over.
        if (keyBytes.size() < keyHeaderSize(file, key)) {
            continue;
        }
        for (const auto& pair : frames) {
            Bytes bytes = file;
            // Inserting at the track's end leaves every earlier offset in place, so the enclosing
            // chunks keep their positions and only their lengths need to grow.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(track.end), keyBytes.begin(), keyBytes.end());
            const auto grown = static_cast<uint32_t>(keyBytes.size());
            for (std::size_t enclosing : track.ancestors) {
                writeField(bytes, {enclosing + 2, 4, false, ""}, littleEndian(bytes, enclosing + 2, 4) + grown);
            }
            writeField(bytes, {track.offset + 2, 4, false, ""}, littleEndian(bytes, track.offset + 2, 4) + grown);
            writeField(bytes, {data, 2, false, ""}, littleEndian(bytes, data, 2) | 1);
            writeField(bytes, {data + 10, 4, false, ""}, 2);
            writeField(bytes, {key, 4, false, ""}, static_cast<uint32_t>(pair.first));
            // The copied key begins at the track's old end, so its frame field sits there.
            writeField(bytes, {track.end, 4, false, ""}, static_cast<uint32_t>(pair.second));
            mutants.push_back({"3DS track " + hex(track.id, 4) + " at " + std::to_string(track.offset) +
                                   " repeating with " + pair.what,
                               std::move(bytes)});
        }
    }
    return mutants;
}

// Needs the 0xC0-byte header and the "IMPM" magic. The four counts sit as words at 0x20 to 0x26.
// After the header comes an order list of one byte per order, then 4-byte offset tables for
// instruments, samples and patterns, in that order.
std::vector<Field> impulseTrackerFields(const Bytes& file) {
    std::vector<Field> fields;
    constexpr std::size_t HEADER = 0xC0;
    if (file.size() < HEADER || std::memcmp(file.data(), "IMPM", 4) != 0) {
        return fields;
    }
    const char* const counts[] = {"orders", "instruments", "samples", "patterns"};
    for (std::size_t i = 0; i < 4; ++i) {
        fields.push_back({0x20 + 2 * i, 2, false, std::string("IT count of ") + counts[i]});
    }
    const std::size_t orders = littleEndian(file, 0x20, 2);
    const std::size_t instruments = littleEndian(file, 0x22, 2);
    const std::size_t samples = littleEndian(file, 0x24, 2);
    const std::size_t patterns = littleEndian(file, 0x26, 2);
    std::size_t table = HEADER + orders;
    // table is shared across the three calls and advanced by each, so they must run in file order;
    // every offset read is passed to each.
    const auto offsets = [&](std::size_t count, const std::string& what, auto&& each) {
        for (std::size_t i = 0; i < count && table + 4 <= file.size(); ++i, table += 4) {
            fields.push_back({table, 4, false, "IT offset of " + what + " " + std::to_string(i)});
            each(littleEndian(file, table, 4));
        }
    };
    offsets(instruments, "instrument", [](uint32_t) {});
    // A sample header is used only when its 0x50 bytes fit inside the file.
    offsets(samples, "sample", [&](uint32_t at) {
        if (at + 0x50 <= file.size()) {
            fields.push_back({at + 0x30, 4, false, "IT sample length"});
            fields.push_back({at + 0x34, 4, false, "IT sample loop start"});
            fields.push_back({at + 0x38, 4, false, "IT sample loop end"});
            fields.push_back({at + 0x48, 4, false, "IT sample data offset"});
        }
    });
    offsets(patterns, "pattern", [&](uint32_t at) {
        // Pattern offsets of 0 are skipped, and a pattern header needs its 4 bytes inside the
        // file.
        if (at != 0 && at + 4 <= file.size()) {
            fields.push_back({at, 2, false, "IT pattern packed length"});
            fields.push_back({at + 2, 2, false, "IT pattern rows"});
        }
    });
    return fields;
}

std::vector<Field> trueTypeFields(const Bytes& file) {
    std::vector<Field> fields;
    if (file.size() < 12) {
        return fields;
    }
    fields.push_back({4, 2, true, "TrueType table count"});
    const std::size_t tables = bigEndian(file, 4, 2);
    // The directory walk stops at the first record that would run past the end, whatever the table
    // count claims.
    for (std::size_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size(); ++i) {
        const std::size_t record = 12 + 16 * i;
        const std::string tag(file.begin() + static_cast<std::ptrdiff_t>(record),
                              file.begin() + static_cast<std::ptrdiff_t>(record + 4));
        fields.push_back({record + 8, 4, true, "TrueType " + tag + " offset"});
        fields.push_back({record + 12, 4, true, "TrueType " + tag + " length"});
        const std::size_t table = bigEndian(file, record + 8, 4);
        // Checks that the given width at this offset into the table lies inside the file; an
        // offset field pointing past the end lists nothing more for that table.
        const auto inside = [&](std::size_t at, int width) { return table + at + width <= file.size(); };
        if (tag == "head" && inside(18, 2)) {
            fields.push_back({table + 18, 2, true, "TrueType units per em"});
        } else if (tag == "hhea" && inside(34, 2)) {
            fields.push_back({table + 4, 2, true, "TrueType ascender"});
            fields.push_back({table + 6, 2, true, "TrueType descender"});
            fields.push_back({table + 34, 2, true, "TrueType horizontal metrics count"});
        } else if (tag == "maxp" && inside(4, 2)) {
            fields.push_back({table + 4, 2, true, "TrueType glyph count"});
        }
    }
    return fields;
}

// Each head table found gets four copies, with units per em set to 16, 24, 64 and 256.
std::vector<Mutant> trueTypeSmallUnitsMutants(const Bytes& file) {
    std::vector<Mutant> mutants;
    for (const Field& field : trueTypeFields(file)) {
        if (field.name != "TrueType units per em") {
            continue;
        }
        for (uint32_t units : {16u, 24u, 64u, 256u}) {
            Bytes bytes = file;
            writeField(bytes, field, units);
            mutants.push_back({"TrueType units per em set to " + std::to_string(units), std::move(bytes)});
        }
    }
    return mutants;
}

}  // namespace fuzz
