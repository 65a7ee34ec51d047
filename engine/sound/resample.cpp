/*
 * Linear resampling of interleaved stereo between rates, and conversion of any channel layout to
 * interleaved stereo.
 */
#include "sound/resample.h"

#include <cmath>

std::vector<float> resampleStereo(const std::vector<float>& stereo, int inRate, int outRate) {
    const size_t inFrames = stereo.size() / 2;
    if (inRate == outRate || inFrames == 0)
        return stereo;
    const double step = static_cast<double>(inRate) / outRate;
    // The last output frame must read at or before the last input frame: 100 frames from 48000 to
    // 44100 Hz give step 1.088 and floor(99 / 1.088) + 1 = 91 frames.
    const size_t outFrames = static_cast<size_t>(std::floor((inFrames - 1) / step)) + 1;
    std::vector<float> out(2 * outFrames);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        const size_t a = static_cast<size_t>(at);
        // Clamped at the end so the read stays inside the buffer.
        const size_t b = a + 1 < inFrames ? a + 1 : a;
        const float t = static_cast<float>(at - a);
        for (int c = 0; c < 2; ++c) out[2 * i + c] = stereo[2 * a + c] + (stereo[2 * b + c] - stereo[2 * a + c]) * t;
    }
    return out;
}

void toStereo(const float* in, int channels, size_t frames, float* stereo) {
    for (size_t i = 0; i < frames; ++i) {
        const float* frame = in + i * static_cast<size_t>(channels);
        stereo[2 * i] = frame[0];
        stereo[2 * i + 1] = channels > 1 ? frame[1] : frame[0];
    }
}
