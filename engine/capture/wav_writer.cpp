/*
 * Writes a WAV file in three steps: open() writes a 44-byte header with a zero data size, write()
 * appends the samples and counts their bytes, and close() seeks back to the start and rewrites the
 * header with the counted sizes. A failed write sets failed_, which refuses further writes and
 * keeps close() from rewriting the header.
 */
#include "wav_writer.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr int CHANNELS = 2;
constexpr int BYTES_PER_SAMPLE = 2;

// Low byte first: WAV fields are little-endian whatever the host.
void put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t*& p, std::uint32_t v) {
    put16(p, static_cast<std::uint16_t>(v));
    put16(p, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::uint8_t*& p, const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
}

}  // namespace

WavWriter::~WavWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool WavWriter::open(const std::string& path, int sampleRate, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    sampleRate_ = sampleRate;
    dataBytes_ = 0;
    failed_ = !writeHeader();
    return !failed_;
}

bool WavWriter::writeHeader() {
    // RIFF sizes are 32-bit; a file past 4 GB keeps the largest value.
    const std::uint64_t riff = std::min<std::uint64_t>(36 + dataBytes_, std::numeric_limits<std::uint32_t>::max());
    const std::uint64_t data = std::min<std::uint64_t>(dataBytes_, std::numeric_limits<std::uint32_t>::max());
    std::uint8_t header[44];
    std::uint8_t* p = header;
    putTag(p, "RIFF");
    put32(p, static_cast<std::uint32_t>(riff));
    putTag(p, "WAVE");
    putTag(p, "fmt ");
    put32(p, 16);
    put16(p, 1);  // integer PCM
    put16(p, CHANNELS);
    put32(p, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second: at 44100 Hz this is 44100 × 2 × 2 = 176400.
    put32(p, static_cast<std::uint32_t>(sampleRate_ * CHANNELS * BYTES_PER_SAMPLE));
    put16(p, CHANNELS * BYTES_PER_SAMPLE);
    put16(p, 8 * BYTES_PER_SAMPLE);
    putTag(p, "data");
    put32(p, static_cast<std::uint32_t>(data));
    // On open this leaves the file position at 44, where the samples start.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header;
}

bool WavWriter::write(const std::int16_t* stereo, std::size_t frames) {
    if (file_ == nullptr || failed_) {
        return false;
    }
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "WAV samples are little-endian, as they are in memory here");
    const std::size_t samples = frames * CHANNELS;
    // A short write marks the file failed; the bytes counted stay those of the earlier writes.
    if (std::fwrite(stereo, BYTES_PER_SAMPLE, samples, file_) != samples) {
        failed_ = true;
        return false;
    }
    dataBytes_ += samples * BYTES_PER_SAMPLE;
    return true;
}

bool WavWriter::close(std::string& error) {
    if (file_ == nullptr) {
        error = "no sound file is open";
        return false;
    }
    const bool headed = !failed_ && writeHeader();
    // The file is closed and forgotten even when the header could not be rewritten.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!headed || !closed) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
