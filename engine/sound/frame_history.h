// FrameHistory: the latest mono output of one channel, indexed by the
// output's absolute frame number, so that a spectrum can be taken over exactly
// the frames that have been played even when more are already rendered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class FrameHistory {
public:
    // capacity: a power of two, at least the longest window plus the frames
    // that may be rendered ahead of playback.
    explicit FrameHistory(size_t capacity) : frames_(capacity, 0.0f), mask_(capacity - 1) {}

    // Stores frames firstFrame .. firstFrame + count - 1.
    void write(uint64_t firstFrame, const float* mono, size_t count) {
        for (size_t i = 0; i < count; ++i) frames_[(firstFrame + i) & mask_] = mono[i];
    }

    // Copies the `count` frames that end just before `endFrame`, oldest first;
    // frames before the start of output are silence.
    void read(uint64_t endFrame, size_t count, float* out) const {
        const size_t silent = endFrame < count ? static_cast<size_t>(count - endFrame) : 0;
        std::fill(out, out + silent, 0.0f);
        for (size_t i = silent; i < count; ++i) out[i] = frames_[(endFrame + i - count) & mask_];
    }

    void clear() { std::fill(frames_.begin(), frames_.end(), 0.0f); }

private:
    std::vector<float> frames_;
    uint64_t mask_;
};
