// Sizes shared by the mixer and its channels, fixed so that rendering never
// allocates.
#pragma once

#include <cstddef>

// Frames rendered in one pass: the granularity of positions and 3D updates.
constexpr size_t MIXER_BLOCK_FRAMES = 256;
// Most frames rendered ahead of playback (update's limit): about 0.37 s at 44.1 kHz.
constexpr size_t MIXER_QUEUE_FRAMES = 16384;
// Most frames the device may still hold when they are reported as heard:
// about 0.37 s at 44.1 kHz, far more than any output here takes.
constexpr size_t MIXER_LATENCY_FRAMES = 16384;
// Frames of output each channel remembers: the longest FFT, the queue and
// what the device holds.
constexpr size_t MIXER_HISTORY_FRAMES = 65536;
