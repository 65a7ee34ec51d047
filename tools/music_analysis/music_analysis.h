// Plays a music module through the engine's own Sound module without a
// device, in lockstep at 60 frames a second, and measures what the demo will
// see: its per-frame loudness (the sum of the 512 magnitudes of the 1024-sample
// spectrum) and its order, and the output's level, order by order.
#pragma once

#include <string>
#include <vector>

namespace music_analysis {

constexpr int OUTPUT_RATE = 44100;
constexpr int FRAMES_PER_SECOND = 60;

struct OrderReport {
    int order = 0;
    double startSeconds = 0;
    double seconds = 0;  // how long the player reported this order
    double peak = 0;     // largest absolute sample of either side, 1 = full scale
    double rms = 0;      // of both sides together
    double loudnessMedian = 0;
    double loudnessP95 = 0;
    double loudnessMax = 0;
    // Loudness in the first 0.1 s of the order over the median of the 0.5 s
    // before it: how clearly the order starts on a hit.
    double onsetRise = 0;
};

struct MusicReport {
    double lengthSeconds = 0;  // the song's length as the player decodes it
    double peak = 0;
    std::vector<double> loudness;  // one value per 1/60 s frame
    std::vector<int> frameOrder;   // the order the player reported in that frame
    std::vector<OrderReport> orders;
};

// Throws std::runtime_error when the module cannot be loaded.
MusicReport analyseMusic(const std::string& modulePath);

}  // namespace music_analysis
