// Pitched voices. Each is synthesised at the rate at which CYCLE frames make
// one period of middle C, so C-5 plays it at its own pitch and every harmonic
// is a whole number of cycles per period: additive synthesis stays
// band-limited and the sustained parts loop over whole periods.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "prng.h"
#include "voices.h"

namespace music {
namespace {

constexpr int CYCLE = 256;
constexpr double RATE = C5_HZ * CYCLE;
constexpr int HARMONICS = CYCLE / 2 - 1;

itwriter::Sample tonal(const char* name, const Signal& s, double peak) {
    return itwriter::Sample::pcm16(name, toPcm16(s, peak), static_cast<uint32_t>(std::lround(RATE)));
}

void setLoop(itwriter::Sample& sample, size_t begin, size_t end) {
    sample.loop = {itwriter::LoopMode::Forward, static_cast<uint32_t>(begin), static_cast<uint32_t>(end)};
}

// Gain of a resonant two-pole low-pass at `ratio` times its cutoff.
double lowPassGain(double ratio, double q) {
    const double a = 1.0 - ratio * ratio;
    return 1.0 / std::sqrt(a * a + ratio * ratio / (q * q));
}

Partials randomPhases(Prng& prng, std::vector<double> amplitude) {
    Partials p;
    p.phase.resize(amplitude.size());
    for (double& phase : p.phase) phase = 2.0 * PI * prng.unit();
    p.amplitude = std::move(amplitude);
    return p;
}

// A detuned ensemble: each voice runs a whole number of cycles over the loop,
// so the beating between them repeats exactly with it.
Signal ensemble(int loopCycles, const std::vector<int>& detune, Prng& prng, const std::vector<double>& amplitude) {
    const int length = loopCycles * CYCLE;
    Signal wave(length, 0.0);
    for (int d : detune) addPeriodicWave(wave, length, loopCycles + d, randomPhases(prng, amplitude), 1.0);
    return wave;
}

// The loop preceded by a fade-in over `attack` frames of the same wave.
Signal withAttack(const Signal& loop, size_t attack) {
    Signal s(attack + loop.size());
    for (size_t n = 0; n < s.size(); ++n) {
        const double gain = n < attack ? std::sin(0.5 * PI * n / attack) : 1.0;
        s[n] = loop[n % loop.size()] * gain;
    }
    return s;
}

std::vector<double> harmonicSeries(double (*amplitude)(int h)) {
    std::vector<double> a(HARMONICS);
    for (int h = 1; h <= HARMONICS; ++h) a[h - 1] = amplitude(h);
    return a;
}

}  // namespace

itwriter::Sample bass() {
    // Played two octaves or so below C-5, where it runs about 3.5 times slower:
    // the envelope is laid out in the time it will be heard in.
    const double stretch = 3.5;
    const size_t attackFrames = static_cast<size_t>(1.4 / stretch * RATE) / CYCLE * CYCLE;
    const size_t loopFrames = 4 * CYCLE;
    Signal s(attackFrames + loopFrames);
    std::vector<double> amplitude(40);
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = std::min<double>(n, attackFrames) / RATE * stretch;
        // A filter sweep measured in harmonics: bright pluck, round sustain.
        const double cutoff = 1.6 + 14.0 * decay(t, 0.08);
        double v = 0;
        for (int h = 1; h <= 40; ++h) {
            const double a = lowPassGain(h / cutoff, 1.4) / h + (h == 1 ? 0.6 : 0.0);
            v += a * std::sin(2.0 * PI * h * static_cast<double>(n) / CYCLE);
        }
        s[n] = v * rise(n / RATE * stretch, 0.004);
    }
    itwriter::Sample sample = tonal("bass", s, 0.95);
    setLoop(sample, attackFrames, s.size());
    return sample;
}

itwriter::Sample darkPad() {
    Prng prng(0xda4c);
    const Signal loop = ensemble(400, {-3, -1, 0, 1, 3}, prng,
                                 harmonicSeries([](int h) { return 1.0 / h / (1.0 + (h / 3.5) * (h / 3.5)); }));
    const Signal s = withAttack(loop, static_cast<size_t>(0.35 * RATE));
    itwriter::Sample sample = tonal("dark pad", s, 0.9);
    setLoop(sample, s.size() - loop.size(), s.size());
    return sample;
}

itwriter::Sample airPad() {
    Prng prng(0xa14);
    Signal loop =
        ensemble(400, {-2, -1, 0, 1, 2}, prng,
                 harmonicSeries([](int h) { return 1.0 / std::pow(h, 0.9) / (1.0 + (h / 9.0) * (h / 9.0)); }));
    const Signal octave =
        ensemble(400, {-1, 1}, prng, harmonicSeries([](int h) { return 0.35 * (h % 2 ? 1.0 : 0.0) / (h * h); }));
    // Breath: band-passed noise, joined into the loop by a crossfade.
    const size_t fade = 4096;
    Signal breath(fade + loop.size());
    Svf band;
    for (double& v : breath) v = band.step(prng.bipolar(), 3500.0, 1.2, RATE).band;
    smoothLoopJoin(breath, fade, breath.size(), fade);
    for (size_t n = 0; n < loop.size(); ++n) loop[n] += octave[n] + 0.5 * breath[fade + n];
    const Signal s = withAttack(loop, static_cast<size_t>(0.4 * RATE));
    itwriter::Sample sample = tonal("air pad", s, 0.9);
    setLoop(sample, s.size() - loop.size(), s.size());
    return sample;
}

itwriter::Sample lead() {
    Prng prng(0x1ead);
    std::vector<double> amplitude(HARMONICS, 0.0);
    const double hollow[] = {1.0, 0.35, 0.3, 0.08, 0.15, 0.03, 0.06, 0.0, 0.03};
    std::copy(std::begin(hollow), std::end(hollow), amplitude.begin());
    const Signal loop = ensemble(256, {0, 1}, prng, amplitude);
    const Signal s = withAttack(loop, static_cast<size_t>(0.012 * RATE));
    itwriter::Sample sample = tonal("lead", s, 0.9);
    setLoop(sample, s.size() - loop.size(), s.size());
    return sample;
}

itwriter::Sample pluck() {
    Prng prng(0x91c);
    const Partials p = randomPhases(prng, std::vector<double>(48, 0.0));
    Signal s(static_cast<size_t>(0.9 * RATE));
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        double v = 0;
        // Upper harmonics die first, as on a plucked string.
        for (int h = 1; h <= 48; ++h)
            v += std::sin(2.0 * PI * h * static_cast<double>(n) / CYCLE + p.phase[h - 1]) *
                 decay(t, 0.4 / (1.0 + 0.9 * h)) / h;
        s[n] = v * rise(t, 0.001) * std::min(1.0, (s.size() - n) / (0.01 * RATE));
    }
    return tonal("pluck", s, 0.9);
}

itwriter::Sample bell() {
    Signal s(static_cast<size_t>(3.2 * RATE));
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = n / RATE;
        const double w = 2.0 * PI * C5_HZ * t;
        // Frequency modulation at an inharmonic ratio: a struck, glassy partial set
        // whose brightness fades faster than its body.
        const double index = 2.2 * decay(t, 0.35);
        const double body = std::sin(w + index * std::sin(3.5 * w)) * decay(t, 1.4);
        const double shimmer = 0.2 * std::sin(2.76 * w) * decay(t, 0.5);
        s[n] = (body + shimmer) * rise(t, 0.002) * std::min(1.0, (s.size() - n) / (0.05 * RATE));
    }
    return tonal("bell", s, 0.9);
}

}  // namespace music
