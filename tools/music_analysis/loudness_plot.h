// A picture of the loudness over the whole song: one column per slice of
// time showing the range and the median of the frames in it, the orders as
// alternating bands, the useful range shaded and a grid line at every unit.
#pragma once

#include <string>

#include "music_analysis.h"

namespace music_analysis {

struct PlotScale {
    int width = 1600;
    int height = 400;
    double loudnessTop = 8.0;  // raised to fit the loudest frame
    double usefulLow = 0.5;
    double usefulHigh = 6.0;
};

// Writes a PNG; returns the loudness at the top edge. Throws
// std::runtime_error when the file cannot be written.
double plotLoudness(const MusicReport& report, const std::string& pngPath, PlotScale scale = {});

}  // namespace music_analysis
