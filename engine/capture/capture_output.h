// Where the captured frames and sound go. The capture calls prepare() before
// the demo starts (so that an unwritable destination is reported before any
// rendering), begin() at the first frame to keep, then each frame with its
// sound, and finally finish() or, when the run fails, discard(), which
// leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stream_writer.h"

struct MediaFormat {
    int width = 0;
    int height = 0;
    int fps = 0;
    // ffmpeg's name for the pixel layout; rows come bottom row first.
    const char* pixelFormat = "";
    int sampleRate = 0;
    // Number of the first frame kept, counted from the demo's start.
    std::uint64_t firstFrame = 0;
};

class CaptureOutput {
public:
    virtual ~CaptureOutput() = default;

    virtual bool prepare(std::string& error) = 0;
    virtual bool begin(const MediaFormat& format, std::string& error) = 0;
    // A buffer to read the next frame's pixels into.
    virtual StreamWriter::Buffer videoBuffer() = 0;
    // A frame's pixels and its sound: `frames` interleaved 16-bit stereo
    // frames. False once the output has failed; finish() then says why.
    virtual bool writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames) = 0;
    virtual bool finish(std::string& error) = 0;
    virtual void discard() = 0;
    // What was written, for the summary: a path.
    virtual std::string destination() const = 0;
    // Bytes the finished output takes on disk.
    virtual std::uint64_t size() const = 0;
    // How long the rendering waited for the output to take frames.
    virtual double secondsWaited() const = 0;
};
