// Noise made to be heard as a place: the hiss, crackle and mains hum of a
// television tuned to nothing, and a rising sweep that pulls into a new section.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "prng.h"
#include "voices.h"

namespace music {
namespace {

constexpr double RATE = 44100.0;

}  // namespace

itwriter::Sample tvStatic() {
    // The loop is a whole number of 50 Hz hum periods, so the hum joins exactly;
    // the hiss joins through a crossfade with the frames before the loop.
    const size_t loopFrames = 150 * 882;
    const size_t fade = 2205;
    Prng noise(0x57a71c);
    Svf low, high, crackleBand;
    Signal s(fade + loopFrames);
    double grain = 0.7, grainTarget = 0.7, crackle = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        if (n % 1323 == 0)
            grainTarget = 0.45 + 0.55 * noise.unit();
        grain += (grainTarget - grain) * 0.002;
        const double hiss = high.step(low.step(noise.bipolar(), 7000.0, 0.7, RATE).low, 300.0, 0.7, RATE).high;
        if (noise.unit() < 0.0006)
            crackle = 1.0 + 1.5 * noise.unit();
        crackle *= 0.985;
        const double pop = crackleBand.step(crackle * noise.bipolar(), 2500.0, 1.5, RATE).band;
        const double t = (static_cast<double>(n) - fade) / RATE;
        const double hum = 0.6 * std::sin(2.0 * PI * 50.0 * t) + 0.3 * std::sin(2.0 * PI * 150.0 * t) +
                           0.1 * std::sin(2.0 * PI * 250.0 * t);
        s[n] = 0.55 * hiss * grain + 0.9 * pop + 0.12 * hum;
    }
    smoothLoopJoin(s, fade, s.size(), fade);
    itwriter::Sample sample = itwriter::Sample::pcm16("tv static", toPcm16(s, 0.9), static_cast<uint32_t>(RATE));
    sample.loop = {itwriter::LoopMode::Forward, static_cast<uint32_t>(fade), static_cast<uint32_t>(s.size())};
    return sample;
}

itwriter::Sample noiseRiser() {
    // 32 rows at 125 BPM and speed 6: a riser placed 32 rows before a section
    // ends right on its downbeat.
    const double seconds = 3.84;
    Prng noise(0x415e4);
    Svf band;
    Signal s(static_cast<size_t>(seconds * RATE));
    double phase = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double x = n / RATE / seconds;
        const double cutoff = 250.0 * std::pow(32.0, x);
        const double swept = band.step(noise.bipolar(), cutoff, 2.5, RATE).band;
        phase += 2.0 * PI * (110.0 * std::pow(8.0, x)) / RATE;
        // A few milliseconds of release, so that the sweep stops without a click.
        const double release = std::min(1.0, (s.size() - n) / (0.005 * RATE));
        s[n] = (swept + 0.15 * std::sin(phase)) * x * x * release;
    }
    return itwriter::Sample::pcm16("riser", toPcm16(s, 0.9), static_cast<uint32_t>(RATE));
}

}  // namespace music
