// SoundFile: a WAV, FLAC or Ogg Vorbis file read through libsndfile as float
// frames. libsndfile reads through our own file callbacks, so the byte
// position in the file is known for any format, compressed or not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <sndfile.h>

class SoundFile {
public:
    // nullptr when the path is not a regular file, is not a sound file
    // libsndfile reads, or gives a sample rate outside 1000..768000 Hz.
    static std::unique_ptr<SoundFile> open(const std::string& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return info_.channels; }
    int rate() const { return info_.samplerate; }

    // Reads up to `frames` interleaved frames; returns how many were read.
    size_t read(float* out, size_t frames);
    bool rewind();
    // Bytes of the file read so far.
    uint64_t bytePosition() const;

private:
    SoundFile() = default;

    FILE* file_ = nullptr;
    SNDFILE* sound_ = nullptr;
    SF_INFO info_{};
};
