// Drums made the analogue way: a pitch-swept sine for the kick, filtered noise
// bursts for the clap, a cluster of detuned square waves for the metallic hats.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "prng.h"
#include "voices.h"

namespace music {
namespace {

constexpr double RATE = 44100.0;

itwriter::Sample percussion(const char* name, const Signal& s, double peak) {
    return itwriter::Sample::pcm16(name, toPcm16(s, peak), static_cast<uint32_t>(RATE));
}

size_t frames(double seconds) { return static_cast<size_t>(seconds * RATE); }

// A short linear fade over the last frames so that a sample never ends on a step.
void fadeTail(Signal& s, double seconds) {
    const size_t n = std::min(s.size(), frames(seconds));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / n;
}

// Six square waves at the inharmonic ratios of the classic analogue hat
// circuit: a metallic, non-pitched shimmer once band-passed.
double metalCluster(double t) {
    static const double HZ[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (double hz : HZ) sum += std::fmod(t * hz * 1.5, 1.0) < 0.5 ? 1.0 : -1.0;
    return sum / 6.0;
}

Signal hat(double seconds, double tau, uint64_t seed) {
    Prng noise(seed);
    Svf band, high;
    Signal s(frames(seconds));
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        const double raw = 0.6 * metalCluster(t) + 0.4 * noise.bipolar();
        const double b = band.step(raw, 9500.0, 0.9, RATE).band;
        s[n] = high.step(b, 6500.0, 0.7, RATE).high * decay(t, tau) * rise(t, 0.0005);
    }
    fadeTail(s, 0.01);
    return s;
}

}  // namespace

itwriter::Sample kickDrum() {
    Prng noise(0x4b1c);
    Svf clickFilter;
    Signal s(frames(0.55));
    double phase = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        const double hz = 44.0 + 110.0 * decay(t, 0.035) + 60.0 * decay(t, 0.004);
        phase += 2.0 * PI * hz / RATE;
        const double body = std::sin(phase) * (t < 0.02 ? 1.0 : decay(t - 0.02, 0.26));
        const double click = clickFilter.step(noise.bipolar(), 3000.0, 0.7, RATE).high * decay(t, 0.0015);
        // Soft saturation keeps the attack dense without raising the peak.
        s[n] = std::tanh(1.8 * (body + 0.35 * click)) / std::tanh(1.8);
    }
    fadeTail(s, 0.01);
    return percussion("kick", s, 0.97);
}

itwriter::Sample clap() {
    Prng noise(0xc1a9);
    Svf band, bodyFilter;
    Signal s(frames(0.45));
    double phase = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        // Four hands a few milliseconds apart, then the room.
        double env = 0;
        for (int k = 0; k < 4; ++k) {
            const double start = 0.009 * k;
            if (t >= start)
                env += decay(t - start, 0.003);
        }
        if (t >= 0.027)
            env += 0.9 * decay(t - 0.027, 0.15);
        const double hiss = band.step(noise.bipolar(), 1300.0, 0.9, RATE).band;
        phase += 2.0 * PI * (185.0 + 40.0 * decay(t, 0.01)) / RATE;
        const double body = bodyFilter.step(std::sin(phase), 400.0, 0.7, RATE).low * decay(t, 0.06);
        // Saturation packs the bursts densely, so the clap holds its own in the mix.
        s[n] = std::tanh(3.0 * (hiss * env * rise(t, 0.0004) + 0.25 * body));
    }
    fadeTail(s, 0.02);
    return percussion("clap", s, 0.95);
}

itwriter::Sample closedHat() { return percussion("closed hat", hat(0.18, 0.04, 0x4a7), 0.9); }

itwriter::Sample openHat() { return percussion("open hat", hat(0.8, 0.2, 0x0fe4), 0.9); }

itwriter::Sample clockTick() {
    // The player ramps every note in over about 10 ms, so a click has to ring
    // for longer than that to be heard at all: a struck bit of metal rather
    // than a bare click.
    Prng noise(0x71c);
    struct Mode {
        double hz, q, gain;
    };
    const Mode modes[] = {{1750.0, 90.0, 1.0}, {2930.0, 110.0, 0.8}, {4650.0, 120.0, 0.5}, {700.0, 20.0, 0.6}};
    Svf resonators[4];
    Signal s(frames(0.12));
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        const double strike = noise.bipolar() * decay(t, 0.002);
        double v = 0;
        for (int m = 0; m < 4; ++m) v += modes[m].gain * resonators[m].step(strike, modes[m].hz, modes[m].q, RATE).band;
        s[n] = v;
    }
    fadeTail(s, 0.01);
    return percussion("tick", s, 0.9);
}

itwriter::Sample impact() {
    // The hit a section starts on: a low boom, a crash of metal and a wash of
    // noise that darkens as it dies, so it fills the whole spectrum at once.
    Prng noise(0x1a9ac7);
    Svf wash, crashBand, crashHigh;
    Signal s(frames(2.8));
    double phase = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        const double cutoff = 1200.0 + 9000.0 * decay(t, 0.35);
        const double air = wash.step(noise.bipolar(), cutoff, 0.8, RATE).low * decay(t, 0.75);
        const double metal = 0.5 * metalCluster(t * 2.3) + 0.5 * noise.bipolar();
        const double crash =
            crashHigh.step(crashBand.step(metal, 7000.0, 0.6, RATE).band, 3500.0, 0.7, RATE).high * decay(t, 0.9);
        phase += 2.0 * PI * (38.0 + 22.0 * decay(t, 0.15)) / RATE;
        const double boom = std::sin(phase) * decay(t, 0.45);
        s[n] = (0.7 * air + 1.3 * crash + 0.7 * boom) * rise(t, 0.001);
    }
    fadeTail(s, 0.3);
    return percussion("impact", s, 0.95);
}

}  // namespace music
