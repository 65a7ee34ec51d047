// Linear-interpolation resampling of interleaved stereo frames: enough for
// effect samples and streams, whose rates rarely differ from the output's.
#pragma once

#include <cstddef>
#include <vector>

// Whole-buffer conversion from inRate to outRate.
std::vector<float> resampleStereo(const std::vector<float>& stereo, int inRate, int outRate);

// Any channel count to interleaved stereo: mono is doubled, the first two of
// more channels are kept.
void toStereo(const float* in, int channels, size_t frames, float* stereo);
