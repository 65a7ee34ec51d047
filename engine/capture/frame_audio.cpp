/*
 * Turns the mixer's float stereo output into 16-bit samples one frame's share at a time. The rate
 * is fixed when the first frame is played.
 */
#include "frame_audio.h"

#include <algorithm>
#include <cmath>

#include "sound/mixer_layer.h"

FrameAudio::FrameAudio(MixerLayer& mixer, int fps) : mixer_(mixer), fps_(fps) {}

std::uint64_t FrameAudio::samplesBefore(std::uint64_t frame, int rate, int fps) {
    const auto f = static_cast<std::uint64_t>(fps);
    // The frame count is split so that frame * rate cannot overflow. For example, frame 61 at
    // 44100 Hz and 60 fps gives 1 * 44100 + 1 * 44100 / 60 = 44100 + 735 = 44835.
    return frame / f * static_cast<std::uint64_t>(rate) + frame % f * static_cast<std::uint64_t>(rate) / f;
}

const std::vector<std::int16_t>& FrameAudio::playFrame(std::uint64_t frame) {
    if (rate_ == 0) {
        const int outputRate = mixer_.outputRate();
        rate_ = outputRate > 0 ? outputRate : DEFAULT_RATE;
    }
    const auto count =
        static_cast<std::size_t>(samplesBefore(frame + 1, rate_, fps_) - samplesBefore(frame, rate_, fps_));
    mixed_.resize(2 * count);
    // A mixer that is not (or no longer) running at our rate gives silence.
    if (mixer_.outputRate() != rate_ || mixer_.advance(count, mixed_.data()) != count) {
        std::fill(mixed_.begin(), mixed_.end(), 0.0f);
    }
    pcm_.resize(2 * count);
    std::transform(mixed_.begin(), mixed_.end(), pcm_.begin(), [](float s) {
        // Clamping first keeps the product within 16 bits: 1.0 gives 32767, and -1.0 gives -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm_;
}
