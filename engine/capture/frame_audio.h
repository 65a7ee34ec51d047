// The music in lockstep with the video: after each presented frame the
// offline mixer plays exactly that frame's share of samples, so the next
// frame reads the order, row, spectrum and volume of its own moment.
//
// Frame n covers samples floor(n * rate / fps) up to floor((n + 1) * rate / fps):
// the shares differ by at most one sample and the fraction is never lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MixerLayer;

class FrameAudio {
public:
    // The rate used until the demo's sound output exists (and for a demo
    // that never makes one: it is then silent).
    static constexpr int DEFAULT_RATE = 44100;

    FrameAudio(MixerLayer& mixer, int fps);

    // Samples (stereo frames) from the beginning up to the start of `frame`.
    static std::uint64_t samplesBefore(std::uint64_t frame, int rate, int fps);

    // The output rate, fixed by the first frame played.
    int rate() const { return rate_; }
    // Plays frame `frame`'s share; the result is 16-bit interleaved stereo,
    // valid until the next call.
    const std::vector<std::int16_t>& playFrame(std::uint64_t frame);

private:
    MixerLayer& mixer_;
    int fps_;
    int rate_ = 0;
    std::vector<float> mixed_;
    std::vector<std::int16_t> pcm_;
};
