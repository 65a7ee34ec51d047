// Raw frames and their sound as one Matroska stream, interleaved by time:
// each frame is a cluster holding that frame's samples, then its picture.
// ffmpeg then reads a single pipe in the order the data was made, so neither
// stream can ever wait for the other (two pipes can: ffmpeg may insist on
// more sound than the frames queued so far carry, while we cannot make more
// sound before it takes the next frame).
//
// The stream is written as it goes, with no sizes to come back to: the
// segment and every cluster are of unknown size, as a live stream's are.
// Timestamps are in microseconds from the first frame written; the picture
// of frame n is at n / fps, its sound at the first of its samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture_output.h"

class MatroskaStream {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit MatroskaStream(const MediaFormat& format);

    // What precedes the first frame: the file's header and its two tracks.
    Bytes header() const;
    // Appends to `out` everything of the next frame but its pixels, which
    // follow it in the stream: `pixelBytes` of them. `samples` holds
    // `frames` interleaved 16-bit stereo frames.
    void frameStart(Bytes& out, const std::int16_t* samples, std::size_t frames, std::size_t pixelBytes);

private:
    MediaFormat format_;
    std::uint64_t framesWritten_ = 0;
    std::uint64_t samplesWritten_ = 0;
};
