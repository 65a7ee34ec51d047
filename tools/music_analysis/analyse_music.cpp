// analyse_music MODULE [PLOT.png]
// Plays MODULE through the engine's Sound module offline and prints, order by
// order, how long it lasts, its peak and RMS level and the demo's loudness
// value (median, 95th percentile, maximum, and the rise at the order's start);
// with PLOT.png, also draws the loudness over time.
#include <cmath>
#include <cstdio>
#include <exception>

#include "loudness_plot.h"
#include "music_analysis.h"
#include "statistics.h"

namespace {

double decibels(double level) { return level > 0 ? 20.0 * std::log10(level) : -INFINITY; }

void printReport(const music_analysis::MusicReport& report) {
    std::printf("length %.2f s (%d:%05.2f), peak %.3f (%.1f dBFS), loudness median %.2f, p95 %.2f\n",
                report.lengthSeconds, static_cast<int>(report.lengthSeconds) / 60,
                std::fmod(report.lengthSeconds, 60.0), report.peak, decibels(report.peak),
                music_analysis::percentile(report.loudness, 50), music_analysis::percentile(report.loudness, 95));
    std::printf("order  start    secs   peak dBFS   rms dBFS  loud-med  loud-p95  loud-max  onset-rise\n");
    for (const music_analysis::OrderReport& o : report.orders)
        std::printf("%5d %6.2f %7.2f %11.1f %10.1f %9.2f %9.2f %9.2f %11.2f\n", o.order, o.startSeconds, o.seconds,
                    decibels(o.peak), decibels(o.rms), o.loudnessMedian, o.loudnessP95, o.loudnessMax, o.onsetRise);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s MODULE [PLOT.png]\n", argv[0]);
        return 2;
    }
    try {
        const music_analysis::MusicReport report = music_analysis::analyseMusic(argv[1]);
        printReport(report);
        if (argc == 3) {
            const double top = music_analysis::plotLoudness(report, argv[2]);
            std::printf(
                "plot %s: loudness 0..%.0f bottom to top, a grid line per unit, 0.5..6 shaded, "
                "orders in alternating bands\n",
                argv[2], top);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
