/*
 * Runs the engine's Sound module offline, one demo frame of output at a time, and records what the
 * demo reads each frame: the summed spectrum and the reported order. analyseMusic asks the decoder
 * for the song's length, installs an offline mixer layer, then loads and starts the music. It
 * advances the mixer until that many output frames have played, folding each tick into a per-order
 * accumulator and into the whole-song series. summarise then turns the accumulators into
 * OrderReports, reading the whole-song series for the onset measure.
 */
#include "music_analysis.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <libopenmpt/libopenmpt.hpp>

#include "sound/mixer_layer.h"
#include "sound/sound.h"
#include "statistics.h"

namespace music_analysis {
namespace {

// 44100 / 60 = 735 stereo frames per demo frame.
constexpr size_t TICK_FRAMES = OUTPUT_RATE / FRAMES_PER_SECOND;

// The decoder's own idea of the song's length, for knowing when to stop:
// after the end the player just reports its last position and silence.
double decodedLength(const std::string& path) {
    // A missing file yields no bytes, so the decoder fails and the same runtime_error is thrown.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        openmpt::module module(bytes);
        return module.get_duration_seconds();
    } catch (const std::exception&) {
        throw std::runtime_error("cannot load music " + path);
    }
}

// Layer substitution for the duration of one analysis.
class OfflineLayer {
public:
    // Keeps the layer installed for as long as this object lives and removes it on destruction.
    OfflineLayer() { setAudioLayer(&layer_); }
    ~OfflineLayer() { setAudioLayer(nullptr); }
    MixerLayer& layer() { return layer_; }

private:
    MixerLayer layer_{MixerLayer::Output::Offline};
};

// Running totals for one order; firstTick indexes the whole-song loudness series at the first tick
// the order was reported.
struct OrderAccumulator {
    size_t frames = 0;
    size_t firstTick = 0;
    double peak = 0;
    double sumSquares = 0;
    size_t samples = 0;
    std::vector<double> loudness;
};

void summarise(MusicReport& report, const std::vector<OrderAccumulator>& acc) {
    for (size_t order = 0; order < acc.size(); ++order) {
        const OrderAccumulator& a = acc[order];
        // Orders that were never reported are skipped; these are the empty entries left when the
        // resize made room for a higher order.
        if (a.frames == 0)
            continue;
        OrderReport r;
        r.order = static_cast<int>(order);
        r.startSeconds = static_cast<double>(a.firstTick) / FRAMES_PER_SECOND;
        // Counts the output frames actually played, so a shorter final tick adds only its own
        // frames.
        r.seconds = static_cast<double>(a.frames) / OUTPUT_RATE;
        r.peak = a.peak;
        r.rms = a.samples ? std::sqrt(a.sumSquares / a.samples) : 0.0;
        r.loudnessMedian = percentile(a.loudness, 50);
        r.loudnessP95 = percentile(a.loudness, 95);
        r.loudnessMax = a.loudness.empty() ? 0 : *std::max_element(a.loudness.begin(), a.loudness.end());
        // 6 ticks of attack and 30 ticks before. An order starting within the first 30 ticks keeps
        // onsetRise at 0. For example, an onset peak of 5 over a prior median of 2 gives a rise of
        // 2.5.
        const size_t attack = FRAMES_PER_SECOND / 10, before = FRAMES_PER_SECOND / 2;
        if (a.firstTick >= before) {
            const auto& l = report.loudness;
            const double onset =
                *std::max_element(l.begin() + a.firstTick, l.begin() + std::min(l.size(), a.firstTick + attack));
            const double previous =
                percentile(std::vector<double>(l.begin() + (a.firstTick - before), l.begin() + a.firstTick), 50);
            r.onsetRise = previous > 0 ? onset / previous : 0.0;
        }
        report.orders.push_back(r);
    }
}

}  // namespace

MusicReport analyseMusic(const std::string& modulePath) {
    MusicReport report;
    report.lengthSeconds = decodedLength(modulePath);

    // Declared before sound, so it is destroyed after it and the layer stays installed for the
    // Sound object's whole life.
    OfflineLayer offline;
    Sound sound(OUTPUT_RATE, false);
    try {
        sound.loadMusic(modulePath, false, false);
    } catch (int) {
        throw std::runtime_error("the Sound module cannot load " + modulePath);
    }
    sound.setMusicVolume(static_cast<int>(AUDIO_MUSIC_VOLUME_MAX));
    sound.playMusic();

    // Stops at the decoder's length: 2.5 s gives 110250 frames, which is 150 ticks.
    const size_t totalFrames = static_cast<size_t>(std::ceil(report.lengthSeconds * OUTPUT_RATE));
    std::vector<OrderAccumulator> orders;
    std::vector<float> out(2 * TICK_FRAMES);
    for (size_t played = 0; played < totalFrames;) {
        // The final tick is short when the length is not a multiple of 735.
        const size_t n = std::min(TICK_FRAMES, totalFrames - played);
        offline.layer().advance(n, out.data());
        played += n;

        // What the demo does each frame: the spectrum summed in single precision,
        // then the position.
        const float* spectrum = sound.getMusicSpectrum(512);
        float level = 0;
        for (int k = 0; k < 512; ++k) level += spectrum[k];
        const unsigned order = sound.getMusicOrder();
        // An order above 255 is taken to mean the player has no position.
        if (order > 255)
            throw std::runtime_error("the player reports no position for " + modulePath);

        if (order >= orders.size())
            orders.resize(order + 1);
        OrderAccumulator& a = orders[order];
        // Only the first visit sets firstTick; a later return to the same order adds frames but
        // keeps the original start.
        if (a.frames == 0)
            a.firstTick = report.loudness.size();
        a.frames += n;
        a.loudness.push_back(level);
        for (size_t i = 0; i < 2 * n; ++i) {
            const double v = out[i];
            a.peak = std::max(a.peak, std::fabs(v));
            a.sumSquares += v * v;
        }
        a.samples += 2 * n;
        // The song's peak is the running maximum over every order's peak.
        report.peak = std::max(report.peak, a.peak);
        report.loudness.push_back(level);
        report.frameOrder.push_back(static_cast<int>(order));
    }
    summarise(report, orders);
    return report;
}

}  // namespace music_analysis
