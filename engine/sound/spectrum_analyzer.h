// SpectrumAnalyzer: magnitude spectra of 512..8192 mono samples, for the
// channelGetData FFT requests. All FFT plans, windows and work buffers are
// made once, so an analysis allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <kiss_fftr.h>

class SpectrumAnalyzer {
public:
    static constexpr int MIN_SIZE = 512;
    static constexpr int MAX_SIZE = 8192;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // The FFT length of an AUDIO_DATA_FFT* request, or 0 for any other value.
    static int sizeForRequest(uint32_t request);

    // samples: `size` mono samples, oldest first (size a power of two in
    // MIN_SIZE..MAX_SIZE). Writes size / 2 magnitudes, bin 0 (DC) first, bin k
    // centred on k * rate / size. Hann window; a full-scale sine centred on a
    // bin gives 1.0 there.
    void analyze(const float* samples, int size, float* magnitudes);

private:
    struct Plan {
        int size = 0;
        kiss_fftr_cfg fft = nullptr;
        std::vector<float> window;  // Hann, pre-multiplied by the magnitude scale
    };
    Plan plans_[5];
    std::vector<float> windowed_;
    std::vector<kiss_fft_cpx> bins_;
};
