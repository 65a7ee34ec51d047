// A 16-bit stereo PCM WAV file, written as the samples come; the sizes in
// its header are filled in when it is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Opens (truncates) an existing or new file.
    bool open(const std::string& path, int sampleRate, std::string& error);
    bool write(const std::int16_t* stereo, std::size_t frames);
    bool close(std::string& error);
    std::uint64_t size() const { return 44 + dataBytes_; }

private:
    bool writeHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 0;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
};
