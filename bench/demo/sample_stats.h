// Summaries of a series of timings: middle and upper percentiles, mean.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sample_stats {

// The value below which `fraction` of the samples lie (nearest rank); 0 for
// no samples.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

inline double median(const std::vector<double>& values) { return percentile(values, 0.5); }

inline double mean(const std::vector<double>& values) {
    if (values.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

}  // namespace sample_stats
