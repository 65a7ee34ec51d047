// The .it file layout: the 192-byte header with the order list and the offset
// tables, then the sample headers, the packed patterns and the sample data.
// Every offset is absolute, so the layout is computed before anything is
// written.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "itwriter.h"
#include "module_validation.h"
#include "pattern_packing.h"

namespace itwriter {
namespace {

// These sizes must match what writeHeader, writeSampleHeader and the pattern loop emit, because
// writeModule computes every absolute offset from them before writing; 0xC0 and 0x50 are the byte
// counts those writers produce.
constexpr size_t HEADER_SIZE = 0xC0;
constexpr size_t SAMPLE_HEADER_SIZE = 0x50;
constexpr size_t PATTERN_HEADER_SIZE = 8;
constexpr size_t NAME_FIELD = 26;  // including the terminating zero
constexpr size_t MAX_PACKED_PATTERN = 65535;

constexpr uint16_t CREATED_WITH = 0x0214;
constexpr uint16_t COMPATIBLE_WITH = 0x0200;
constexpr uint16_t FLAG_STEREO = 0x0001;
constexpr uint16_t FLAG_LINEAR_SLIDES = 0x0008;
constexpr uint8_t CHANNEL_DISABLED = 0x80;
constexpr uint8_t ORDER_END = 255;

constexpr uint8_t SAMPLE_PRESENT = 0x01;
constexpr uint8_t SAMPLE_16BIT = 0x02;
constexpr uint8_t SAMPLE_LOOP = 0x10;
constexpr uint8_t SAMPLE_PINGPONG = 0x40;
constexpr uint8_t CONVERT_SIGNED = 0x01;

// Appends little-endian values to a vector it only references, so the vector must outlive the
// writer.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    // A fixed-width, zero-padded text field that always keeps a terminator.
    void text(const std::string& s, size_t width) {
        // At most width-1 characters, then zeros to fill: a 30-character name in a 26-byte field
        // gives 25 characters and 1 zero, a 3-character name gives 3 characters and 23 zeros.
        const size_t n = std::min(s.size(), width - 1);
        bytes(s.data(), n);
        zeros(width - n);
    }
    size_t size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

// Must agree with writeSampleData, since data offsets are laid out from this count; 16-bit frames
// take two bytes each.
size_t sampleDataBytes(const Sample& s) { return s.data16.empty() ? s.data8.size() : s.data16.size() * 2; }

// Offsets are 32-bit fields, so a layout past that range throws instead of wrapping.
uint32_t offset32(size_t offset) {
    if (offset > 0xFFFFFFFFu)
        throw std::invalid_argument("itwriter: module larger than 4 GiB");
    return static_cast<uint32_t>(offset);
}

void writeHeader(ByteWriter& w, const Module& m) {
    const size_t orderCount = m.orders.size() + 1;
    w.bytes("IMPM", 4);
    w.text(m.name, NAME_FIELD);
    w.u8(4);   // row highlight: beat
    w.u8(16);  // row highlight: measure
    w.u16(static_cast<uint16_t>(orderCount));
    w.u16(0);  // instruments: sample mode
    w.u16(static_cast<uint16_t>(m.samples.size()));
    w.u16(static_cast<uint16_t>(m.patterns.size()));
    w.u16(CREATED_WITH);
    w.u16(COMPATIBLE_WITH);
    w.u16(FLAG_STEREO | FLAG_LINEAR_SLIDES);
    w.u16(0);  // special: no message, no embedded MIDI configuration
    w.u8(m.globalVolume);
    w.u8(m.mixVolume);
    w.u8(m.speed);
    w.u8(m.tempo);
    w.u8(m.separation);
    w.u8(0);   // pitch wheel depth
    w.u16(0);  // message length
    w.u32(0);  // message offset
    w.u32(0);  // reserved
    // All MAX_CHANNELS pan bytes are written: channels past m.channels are centred and disabled,
    // and an empty channelPan centres every used one.
    for (int ch = 0; ch < MAX_CHANNELS; ++ch) {
        if (ch >= m.channels)
            w.u8(PAN_CENTRE | CHANNEL_DISABLED);
        else if (m.channelPan.empty())
            w.u8(PAN_CENTRE);
        else
            w.u8(m.channelPan[static_cast<size_t>(ch)]);
    }
    for (int ch = 0; ch < MAX_CHANNELS; ++ch)
        w.u8(ch < m.channels && !m.channelVolume.empty() ? m.channelVolume[static_cast<size_t>(ch)] : 64);
}

void writeSampleHeader(ByteWriter& w, const Sample& s, size_t dataOffset) {
    uint8_t flags = 0;
    // An empty sample is written without the present flag and with length 0.
    if (s.length() > 0)
        flags |= SAMPLE_PRESENT;
    if (!s.data16.empty())
        flags |= SAMPLE_16BIT;
    if (s.loop.mode != LoopMode::None)
        flags |= SAMPLE_LOOP;
    if (s.loop.mode == LoopMode::PingPong)
        flags |= SAMPLE_PINGPONG;
    const bool looped = s.loop.mode != LoopMode::None;

    w.bytes("IMPS", 4);
    w.zeros(12);  // DOS file name
    w.u8(0);
    w.u8(s.globalVolume);
    w.u8(flags);
    w.u8(s.defaultVolume);
    w.text(s.name, NAME_FIELD);
    w.u8(CONVERT_SIGNED);
    w.u8(PAN_CENTRE);  // default pan, unused (bit 7 clear)
    w.u32(s.length());
    // Loop points are written only for looping samples; the others get zeros.
    w.u32(looped ? s.loop.begin : 0);
    w.u32(looped ? s.loop.end : 0);
    w.u32(s.c5Speed);
    w.u32(0);  // sustain loop begin
    w.u32(0);  // sustain loop end
    w.u32(offset32(dataOffset));
    w.zeros(4);  // auto-vibrato speed, depth, rate, waveform
}

void writeSampleData(ByteWriter& w, const Sample& s) {
    if (!s.data16.empty()) {
        // 16-bit frames go out low byte first through u16.
        for (int16_t v : s.data16) w.u16(static_cast<uint16_t>(v));
    } else {
        w.bytes(s.data8.data(), s.data8.size());
    }
}

}  // namespace

std::vector<uint8_t> writeModule(const Module& m) {
    // Validation comes first, so the narrowing casts below only see counts that fit.
    validateModule(m);

    std::vector<std::vector<uint8_t>> packed;
    packed.reserve(m.patterns.size());
    for (size_t i = 0; i < m.patterns.size(); ++i) {
        packed.push_back(packPattern(m.patterns[i]));
        // The packed length goes into a 16-bit field of the pattern header, so larger patterns
        // throw here.
        if (packed.back().size() > MAX_PACKED_PATTERN)
            throw std::invalid_argument("itwriter: pattern " + std::to_string(i) + " packs to more than 65535 bytes");
    }

    const size_t orderCount = m.orders.size() + 1;
    // The fixed header is followed by the order bytes with the end marker and one 4-byte offset
    // per sample and per pattern: 3 orders, 2 samples and 1 pattern put the first sample header at
    // 192 + 4 + 12 = 208.
    size_t cursor = HEADER_SIZE + orderCount + 4 * (m.samples.size() + m.patterns.size());
    std::vector<size_t> sampleHeaderAt, patternAt, sampleDataAt;
    // Offsets are assigned in the same order as the writes below: sample headers, packed patterns,
    // sample data.
    for (size_t i = 0; i < m.samples.size(); ++i) {
        sampleHeaderAt.push_back(cursor);
        cursor += SAMPLE_HEADER_SIZE;
    }
    for (const auto& p : packed) {
        patternAt.push_back(cursor);
        cursor += PATTERN_HEADER_SIZE + p.size();
    }
    for (const Sample& s : m.samples) {
        sampleDataAt.push_back(cursor);
        cursor += sampleDataBytes(s);
    }

    std::vector<uint8_t> out;
    // cursor now equals the final size, so out never reallocates.
    out.reserve(cursor);
    ByteWriter w(out);
    writeHeader(w, m);
    w.bytes(m.orders.data(), m.orders.size());
    w.u8(ORDER_END);
    for (size_t at : sampleHeaderAt) w.u32(offset32(at));
    for (size_t at : patternAt) w.u32(offset32(at));
    for (size_t i = 0; i < m.samples.size(); ++i) writeSampleHeader(w, m.samples[i], sampleDataAt[i]);
    for (size_t i = 0; i < packed.size(); ++i) {
        // Pattern header: packed length, row count, then 4 zero bytes.
        w.u16(static_cast<uint16_t>(packed[i].size()));
        w.u16(static_cast<uint16_t>(m.patterns[i].rows()));
        w.zeros(4);
        w.bytes(packed[i].data(), packed[i].size());
    }
    for (const Sample& s : m.samples) writeSampleData(w, s);
    return out;
}

void saveModule(const Module& m, const std::string& path) {
    const std::vector<uint8_t> bytes = writeModule(m);
    // The module is built and validated before the file is opened, so a rejected module leaves an
    // existing file untouched; trunc then replaces it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("itwriter: cannot create " + path);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // flush also reports a failure from the preceding write, since a failed write leaves the
    // stream in a failed state.
    if (!file.flush())
        throw std::runtime_error("itwriter: cannot write " + path);
}

}  // namespace itwriter
