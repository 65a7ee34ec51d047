// Signal building blocks for the synthesised samples: a resonant filter,
// envelopes, band-limited periodic waves and the final 16-bit conversion.
// Everything works in double precision on plain vectors, so the same program
// always produces the same frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

using Signal = std::vector<double>;

constexpr double PI = 3.14159265358979323846;
// The pitch a tonal sample plays at its C-5 speed: middle C.
constexpr double C5_HZ = 261.6255653005986;

// State-variable filter (topology-preserving form): stable for any cutoff
// below Nyquist, and the cutoff may change every frame for sweeps.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    // cutoff in Hz, q above 0.5 (0.707 is flat, higher rings).
    Out step(double in, double cutoff, double q, double rate);

private:
    double ic1_ = 0, ic2_ = 0;
};

// exp(-t / tau): the decay every percussive envelope is built from.
double decay(double t, double tau);

// Linear rise over `attack` seconds, then 1.
double rise(double t, double attack);

// One harmonic series: amplitude and phase of harmonic h (1-based) at index h-1.
struct Partials {
    std::vector<double> amplitude;
    std::vector<double> phase;
};

// Adds sum_h a_h sin(2 pi h cycles n / length + phase_h) over `length` frames
// to out[0..length), where `cycles` whole periods fit the length: a wave that
// loops seamlessly. Harmonics at or above half the frames per cycle are left
// out, so the wave is band-limited.
void addPeriodicWave(Signal& out, int length, int cycles, const Partials& partials, double gain);

// Equal-power crossfade of the last `fade` frames of the loop [begin, end)
// with the frames just before `begin`, so that a noise loop joins without a
// click; out must hold `fade` frames before begin.
void smoothLoopJoin(Signal& out, size_t begin, size_t end, size_t fade);

// Scales the peak to `peak` (of full scale) and rounds to 16-bit frames.
std::vector<int16_t> toPcm16(const Signal& s, double peak);

}  // namespace music
