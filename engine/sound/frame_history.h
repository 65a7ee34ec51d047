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
        // Only the last `capacity` frames of a longer run stay.
        if (count > frames_.size()) {
            mono += count - frames_.size();
            firstFrame += count - frames_.size();
            count = frames_.size();
        }
        const size_t at = static_cast<size_t>(firstFrame & mask_);
        const size_t beforeWrap = std::min(count, frames_.size() - at);
        std::copy_n(mono, beforeWrap, frames_.begin() + at);
        std::copy_n(mono + beforeWrap, count - beforeWrap, frames_.begin());
    }

    // Copies the `count` frames that end just before `endFrame`, oldest first;
    // frames before the start of output are silence.
    void read(uint64_t endFrame, size_t count, float* out) const {
        const size_t silent = endFrame < count ? static_cast<size_t>(count - endFrame) : 0;
        std::fill(out, out + silent, 0.0f);
        if (count - silent > frames_.size()) {
            for (size_t i = silent; i < count; ++i) out[i] = frames_[(endFrame + i - count) & mask_];
            return;
        }
        const size_t at = static_cast<size_t>((endFrame + silent - count) & mask_);
        const size_t beforeWrap = std::min(count - silent, frames_.size() - at);
        std::copy_n(frames_.begin() + at, beforeWrap, out + silent);
        std::copy_n(frames_.begin(), count - silent - beforeWrap, out + silent + beforeWrap);
    }

    void clear() { std::fill(frames_.begin(), frames_.end(), 0.0f); }

private:
    std::vector<float> frames_;
    uint64_t mask_;
};
