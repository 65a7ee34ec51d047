#include "matroska_stream.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Element IDs, with their marker bits, as the format defines them.
constexpr std::uint32_t EBML = 0x1A45DFA3;
constexpr std::uint32_t EBML_VERSION = 0x4286;
constexpr std::uint32_t EBML_READ_VERSION = 0x42F7;
constexpr std::uint32_t EBML_MAX_ID_LENGTH = 0x42F2;
constexpr std::uint32_t EBML_MAX_SIZE_LENGTH = 0x42F3;
constexpr std::uint32_t DOC_TYPE = 0x4282;
constexpr std::uint32_t DOC_TYPE_VERSION = 0x4287;
constexpr std::uint32_t DOC_TYPE_READ_VERSION = 0x4285;
constexpr std::uint32_t SEGMENT = 0x18538067;
constexpr std::uint32_t INFO = 0x1549A966;
constexpr std::uint32_t TIMESTAMP_SCALE = 0x2AD7B1;
constexpr std::uint32_t MUXING_APP = 0x4D80;
constexpr std::uint32_t WRITING_APP = 0x5741;
constexpr std::uint32_t TRACKS = 0x1654AE6B;
constexpr std::uint32_t TRACK_ENTRY = 0xAE;
constexpr std::uint32_t TRACK_NUMBER = 0xD7;
constexpr std::uint32_t TRACK_UID = 0x73C5;
constexpr std::uint32_t TRACK_TYPE = 0x83;
constexpr std::uint32_t CODEC_ID = 0x86;
constexpr std::uint32_t VIDEO = 0xE0;
constexpr std::uint32_t PIXEL_WIDTH = 0xB0;
constexpr std::uint32_t PIXEL_HEIGHT = 0xBA;
constexpr std::uint32_t COLOUR_SPACE = 0x2EB524;
constexpr std::uint32_t AUDIO = 0xE1;
constexpr std::uint32_t SAMPLING_FREQUENCY = 0xB5;
constexpr std::uint32_t CHANNELS = 0x9F;
constexpr std::uint32_t BIT_DEPTH = 0x6264;
constexpr std::uint32_t CLUSTER = 0x1F43B675;
constexpr std::uint32_t TIMESTAMP = 0xE7;
constexpr std::uint32_t SIMPLE_BLOCK = 0xA3;

constexpr std::uint64_t VIDEO_TRACK = 1;
constexpr std::uint64_t AUDIO_TRACK = 2;
constexpr std::uint64_t TYPE_VIDEO = 1;
constexpr std::uint64_t TYPE_AUDIO = 2;
constexpr std::uint64_t MICROSECONDS = 1'000'000;
// Nanoseconds per timestamp unit.
constexpr std::uint64_t TIMESTAMP_NANOSECONDS = 1000;
constexpr std::uint8_t KEYFRAME = 0x80;
// Every size is written on eight bytes: the longest form, which holds any
// length, so that nothing needs measuring twice.
constexpr std::uint8_t SIZE_MARKER = 0x01;
// The size of an element that runs to the end of its parent (or the stream).
constexpr std::uint64_t UNKNOWN_SIZE = 0x00FFFFFFFFFFFFFF;

using Bytes = MatroskaStream::Bytes;

void putId(Bytes& out, std::uint32_t id) {
    bool started = false;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(id >> shift);
        started = started || byte != 0;
        if (started) {
            out.push_back(byte);
        }
    }
}

void putSize(Bytes& out, std::uint64_t size) {
    out.push_back(SIZE_MARKER);
    for (int shift = 48; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(size >> shift));
    }
}

void putElement(Bytes& out, std::uint32_t id, const Bytes& payload) {
    putId(out, id);
    putSize(out, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
}

void putUnsigned(Bytes& out, std::uint32_t id, std::uint64_t value) {
    Bytes payload;
    for (int shift = 56; shift >= 0; shift -= 8) {
        payload.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    putElement(out, id, payload);
}

void putFloat(Bytes& out, std::uint32_t id, double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    Bytes payload;
    for (int shift = 56; shift >= 0; shift -= 8) {
        payload.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    putElement(out, id, payload);
}

void putString(Bytes& out, std::uint32_t id, const std::string& text) {
    putElement(out, id, Bytes(text.begin(), text.end()));
}

// A SimpleBlock's head: its track, its time relative to the cluster's, a key
// frame; `dataBytes` of data follow.
void putBlockHead(Bytes& out, std::uint64_t track, std::int16_t relativeTime, std::size_t dataBytes) {
    putId(out, SIMPLE_BLOCK);
    putSize(out, 4 + dataBytes);
    out.push_back(static_cast<std::uint8_t>(0x80 | track));
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(relativeTime) >> 8));
    out.push_back(static_cast<std::uint8_t>(relativeTime));
    out.push_back(KEYFRAME);
}

// ffmpeg's name of a packed pixel layout ("bgra") as the four-character code
// that names it in raw video ("BGRA").
std::string fourcc(const char* pixelFormat) {
    std::string code = pixelFormat;
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

// The start of the `count`th of things that come `perSecond` a second, in
// microseconds, exact to the microsecond below.
std::uint64_t microsecondsOf(std::uint64_t count, std::uint64_t perSecond) {
    return count / perSecond * MICROSECONDS + count % perSecond * MICROSECONDS / perSecond;
}

}  // namespace

MatroskaStream::MatroskaStream(const MediaFormat& format) : format_(format) {}

Bytes MatroskaStream::header() const {
    Bytes ebml;
    putUnsigned(ebml, EBML_VERSION, 1);
    putUnsigned(ebml, EBML_READ_VERSION, 1);
    putUnsigned(ebml, EBML_MAX_ID_LENGTH, 4);
    putUnsigned(ebml, EBML_MAX_SIZE_LENGTH, 8);
    putString(ebml, DOC_TYPE, "matroska");
    putUnsigned(ebml, DOC_TYPE_VERSION, 4);
    putUnsigned(ebml, DOC_TYPE_READ_VERSION, 2);

    Bytes info;
    putUnsigned(info, TIMESTAMP_SCALE, TIMESTAMP_NANOSECONDS);
    putString(info, MUXING_APP, "tarvex-capture");
    putString(info, WRITING_APP, "tarvex-capture");

    Bytes picture;
    putUnsigned(picture, PIXEL_WIDTH, static_cast<std::uint64_t>(format_.width));
    putUnsigned(picture, PIXEL_HEIGHT, static_cast<std::uint64_t>(format_.height));
    const std::string code = fourcc(format_.pixelFormat);
    putElement(picture, COLOUR_SPACE, Bytes(code.begin(), code.end()));
    Bytes video;
    putUnsigned(video, TRACK_NUMBER, VIDEO_TRACK);
    putUnsigned(video, TRACK_UID, VIDEO_TRACK);
    putUnsigned(video, TRACK_TYPE, TYPE_VIDEO);
    putString(video, CODEC_ID, "V_UNCOMPRESSED");
    putElement(video, VIDEO, picture);

    Bytes sound;
    putFloat(sound, SAMPLING_FREQUENCY, format_.sampleRate);
    putUnsigned(sound, CHANNELS, 2);
    putUnsigned(sound, BIT_DEPTH, 16);
    Bytes audio;
    putUnsigned(audio, TRACK_NUMBER, AUDIO_TRACK);
    putUnsigned(audio, TRACK_UID, AUDIO_TRACK);
    putUnsigned(audio, TRACK_TYPE, TYPE_AUDIO);
    putString(audio, CODEC_ID, "A_PCM/INT/LIT");
    putElement(audio, AUDIO, sound);

    Bytes tracks;
    putElement(tracks, TRACK_ENTRY, video);
    putElement(tracks, TRACK_ENTRY, audio);

    Bytes out;
    putElement(out, EBML, ebml);
    putId(out, SEGMENT);
    putSize(out, UNKNOWN_SIZE);
    putElement(out, INFO, info);
    putElement(out, TRACKS, tracks);
    return out;
}

void MatroskaStream::frameStart(Bytes& out, const std::int16_t* samples, std::size_t frames, std::size_t pixelBytes) {
    const auto fps = static_cast<std::uint64_t>(format_.fps);
    const auto rate = static_cast<std::uint64_t>(format_.sampleRate);
    // Both from whole frame and sample counts: no rounding error adds up.
    const std::uint64_t pictureTime = microsecondsOf(framesWritten_, fps);
    const std::uint64_t soundTime = microsecondsOf(samplesWritten_, rate);
    const std::size_t soundBytes = frames * 2 * sizeof(std::int16_t);
    // The cluster's head and the two block heads take well under 64 bytes.
    out.reserve(out.size() + 64 + soundBytes);

    putId(out, CLUSTER);
    putSize(out, UNKNOWN_SIZE);
    putUnsigned(out, TIMESTAMP, pictureTime);
    if (frames > 0) {
        // The sound of a frame begins within a sample of its picture.
        putBlockHead(out, AUDIO_TRACK, static_cast<std::int16_t>(static_cast<std::int64_t>(soundTime - pictureTime)),
                     soundBytes);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the sound track is little-endian PCM");
        out.insert(out.end(), bytes, bytes + soundBytes);
    }
    putBlockHead(out, VIDEO_TRACK, 0, pixelBytes);
    ++framesWritten_;
    samplesWritten_ += frames;
}
