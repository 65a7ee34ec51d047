/*
 * Draws a MusicReport's per-frame loudness into a raster and writes it as a picture. The vertical
 * scale is fixed first, from the loudest frame. Each column then covers a run of frames and is
 * painted in layers: the order background, the shaded useful band, dotted grid lines, the range of
 * those frames, a median mark, and the order ticks along the top.
 */
#include "loudness_plot.h"

#include <algorithm>
#include <cmath>

#include "picture_writer.h"
#include "raster.h"

namespace music_analysis {
namespace {

using pictures::Raster;
using pictures::Rgba;

const Rgba BACKGROUND{0.07f, 0.07f, 0.09f, 1};
const Rgba ODD_ORDER{0.11f, 0.11f, 0.14f, 1};
const Rgba USEFUL_BAND{0.10f, 0.17f, 0.12f, 1};
const Rgba GRID{0.25f, 0.25f, 0.28f, 1};
const Rgba RANGE{0.35f, 0.55f, 0.85f, 1};
const Rgba MEDIAN{1.0f, 0.85f, 0.35f, 1};
const Rgba ORDER_MARK{0.8f, 0.8f, 0.8f, 1};

// Fills column x from y0 to y1 inclusive, taking the ends in either order and clipping them to the
// raster's rows; x itself is not checked.
void verticalSpan(Raster& r, int x, int y0, int y1, const Rgba& c) {
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = std::max(0, y0); y <= std::min(r.height() - 1, y1); ++y) r.at(x, y) = c;
}

}  // namespace

double plotLoudness(const MusicReport& report, const std::string& pngPath, PlotScale scale) {
    const std::vector<double>& l = report.loudness;
    const double loudest = l.empty() ? 0.0 : *std::max_element(l.begin(), l.end());
    // The scale only grows: a loudest frame of 9.3 gives a top of 10, while anything up to 8 keeps
    // the default.
    const double top = std::max(scale.loudnessTop, std::ceil(loudest));
    Raster r(scale.width, scale.height, false);
    // Maps loudness to a row with 0 on the bottom row and top on row 0; with top 8 and height 400,
    // a loudness of 4 lands on row 399 - 200 = 199.
    const auto yOf = [&](double v) {
        return scale.height - 1 - static_cast<int>(std::lround(v / top * (scale.height - 1)));
    };
    // At least 1, so an empty report still divides safely and frames - 1 is a valid index.
    const size_t frames = std::max<size_t>(l.size(), 1);
    const auto frameAt = [&](int x) { return static_cast<size_t>(static_cast<double>(x) * frames / scale.width); };

    for (int x = 0; x < scale.width; ++x) {
        const size_t f = std::min(frameAt(x), frames - 1);
        const bool odd = f < report.frameOrder.size() && report.frameOrder[f] % 2 == 1;
        verticalSpan(r, x, 0, scale.height - 1, odd ? ODD_ORDER : BACKGROUND);
        verticalSpan(r, x, yOf(scale.usefulHigh), yOf(scale.usefulLow), USEFUL_BAND);
    }
    for (int unit = 1; unit < top; ++unit)
        for (int x = 0; x < scale.width; x += 2) r.at(x, yOf(unit)) = GRID;

    for (int x = 0; x < scale.width && !l.empty(); ++x) {
        // With 12000 frames over 1600 columns, column 1 takes frames 7 to 14. When there are fewer
        // frames than columns, from + 1 still gives each column one frame.
        const size_t from = frameAt(x), to = std::max(from + 1, std::min(frameAt(x + 1), l.size()));
        if (from >= l.size())
            break;
        std::vector<double> slice(l.begin() + from, l.begin() + to);
        const auto [low, high] = std::minmax_element(slice.begin(), slice.end());
        verticalSpan(r, x, yOf(*low), yOf(*high), RANGE);
        // This partial sort places the upper median at index size/2.
        std::nth_element(slice.begin(), slice.begin() + slice.size() / 2, slice.end());
        const int y = yOf(slice[slice.size() / 2]);
        verticalSpan(r, x, y - 1, y + 1, MEDIAN);
    }
    // A tick at the top where each order begins.
    for (const OrderReport& o : report.orders) {
        // Turns the order's start back into a frame index, then into a column on the same scale as
        // frameAt.
        const int x = static_cast<int>(o.startSeconds * FRAMES_PER_SECOND / frames * scale.width);
        if (x < scale.width)
            verticalSpan(r, x, 0, 12, ORDER_MARK);
    }
    pictures::writePicture(r, pngPath);
    return top;
}

}  // namespace music_analysis
