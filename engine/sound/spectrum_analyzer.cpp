/*
 * The constructor builds five real-FFT plans and scaled Hann windows, from 512 to 8192 points.
 * Each analysis then windows the samples into a shared buffer, transforms them with the plan of
 * matching size and writes the bin magnitudes.
 */
#include "sound/spectrum_analyzer.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "sound/audio_layer.h"

SpectrumAnalyzer::SpectrumAnalyzer() : windowed_(MAX_SIZE), bins_(MAX_SIZE / 2 + 1) {
    for (int i = 0; i < 5; ++i) {
        Plan& p = plans_[i];
        // Sizes double from MIN_SIZE: 512, 1024, 2048, 4096 and 8192, which is MAX_SIZE.
        p.size = MIN_SIZE << i;
        p.fft = kiss_fftr_alloc(p.size, 0, nullptr, nullptr);
        if (!p.fft)
            throw std::bad_alloc();
        // A sine of amplitude A centred on bin k sums to A * sum(w) / 2 there,
        // so 2 / sum(w) brings it back to A.
        p.window.resize(static_cast<size_t>(p.size));
        double sum = 0;
        for (int n = 0; n < p.size; ++n) {
            p.window[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * n / p.size));
            sum += p.window[n];
        }
        for (float& w : p.window) w = static_cast<float>(w * 2.0 / sum);
    }
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    for (Plan& p : plans_) kiss_fftr_free(p.fft);
}

int SpectrumAnalyzer::sizeForRequest(uint32_t request) {
    if (request < AUDIO_DATA_FFT512 || request > AUDIO_DATA_FFT8192)
        return 0;
    // Requests are taken as consecutive values from FFT512, each one doubling the size: FFT512 + 2
    // gives 2048.
    return MIN_SIZE << (request - AUDIO_DATA_FFT512);
}

void SpectrumAnalyzer::analyze(const float* samples, int size, float* magnitudes) {
    Plan* plan = nullptr;
    for (Plan& p : plans_)
        if (p.size == size)
            plan = &p;
    if (!plan)
        throw std::invalid_argument("spectrum size must be a power of two in 512..8192");

    for (int n = 0; n < size; ++n) windowed_[n] = samples[n] * plan->window[n];
    kiss_fftr(plan->fft, windowed_.data(), bins_.data());
    // Only bins 0 to size/2 - 1 are written; the Nyquist bin that kiss_fftr also produces is
    // dropped.
    for (int k = 0; k < size / 2; ++k) magnitudes[k] = std::sqrt(bins_[k].r * bins_[k].r + bins_[k].i * bins_[k].i);
}
