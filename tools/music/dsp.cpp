/*
 * Signal helpers for the sample synthesis. Only Svf keeps state: two integrator values carried
 * from one step call to the next, so each filter instance must be stepped once per frame, in
 * order.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace music {

Svf::Out Svf::step(double in, double cutoff, double q, double rate) {
    // Clamping the cutoff to 0.49 of the rate keeps tan finite; at 44100 Hz, 30000 Hz becomes
    // 21609 Hz.
    const double g = std::tan(PI * std::min(cutoff, 0.49 * rate) / rate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Trapezoidal integrator updates: each state moves to twice its new output minus its old
    // value.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, in - k * v1 - v2};
}

double decay(double t, double tau) { return std::exp(-t / tau); }

// An attack of 0 never divides, because any t >= 0 takes the first branch.
double rise(double t, double attack) { return t >= attack ? 1.0 : t / attack; }

void addPeriodicWave(Signal& out, int length, int cycles, const Partials& partials, double gain) {
    const double framesPerCycle = static_cast<double>(length) / cycles;
    const size_t count = partials.amplitude.size();
    for (size_t i = 0; i < count; ++i) {
        const int h = static_cast<int>(i) + 1;
        // Harmonic h repeats every framesPerCycle / h frames and needs more than two frames a
        // period; higher h only get shorter, so the loop stops here. With 100 frames per cycle,
        // harmonics 1 to 49 are kept.
        if (2.0 * h >= framesPerCycle)
            break;
        const double a = partials.amplitude[i] * gain;
        // Partials this far down are below the 16-bit floor: not worth the time.
        if (std::fabs(a) < 1e-5)
            continue;
        // An integer number of periods per length brings the sine back to its starting phase at
        // frame `length`.
        const double step = 2.0 * PI * h * cycles / length;
        for (int n = 0; n < length; ++n) out[n] += a * std::sin(step * n + partials.phase[i]);
    }
}

void smoothLoopJoin(Signal& out, size_t begin, size_t end, size_t fade) {
    for (size_t i = 0; i < fade; ++i) {
        // The weights sum in power to one (1 - w + w); w runs from near 0 to near 1, so the last
        // loop frame nearly equals the frame just before begin, which leads into begin. Needs
        // begin >= fade.
        const double w = (i + 0.5) / fade;
        const size_t n = end - fade + i;
        out[n] = std::sqrt(1.0 - w) * out[n] + std::sqrt(w) * out[begin - fade + i];
    }
}

std::vector<int16_t> toPcm16(const Signal& s, double peak) {
    double largest = 0;
    for (double v : s) largest = std::max(largest, std::fabs(v));
    // An all-zero signal gets scale 0 and stays zero instead of dividing by zero.
    const double scale = largest > 0 ? peak * 32767.0 / largest : 0.0;
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * scale, -32767.0, 32767.0)));
    return pcm;
}

}  // namespace music
