// Order statistics of a set of measurements.
#pragma once

#include <vector>

namespace music_analysis {

// The p-th percentile (0..100) by linear interpolation between the closest
// ranks; 0 for an empty set.
double percentile(std::vector<double> values, double p);

}  // namespace music_analysis
