// The spectrum's window and scale on synthetic input: a full-scale sine on a
// bin reads 1.0 at every size; one between two bins loses Hann's 1.42 dB and
// leaks nowhere far, which a rectangular window would not manage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/spectrum_analyzer.h"

namespace {

std::vector<float> sine(int size, double bin, double amplitude) {
    std::vector<float> s(static_cast<size_t>(size));
    for (int n = 0; n < size; ++n) s[n] = static_cast<float>(amplitude * std::sin(2 * M_PI * bin * n / size + 0.3));
    return s;
}

TEST(SpectrumAnalyzer, SineOnABinReadsItsAmplitudeAtEverySize) {
    SpectrumAnalyzer analyzer;
    std::vector<float> out(SpectrumAnalyzer::MAX_SIZE / 2);
    for (int size = 512; size <= 8192; size *= 2) {
        for (double amplitude : {1.0, 0.25}) {
            analyzer.analyze(sine(size, size / 16.0, amplitude).data(), size, out.data());
            EXPECT_NEAR(out[size / 16], amplitude, 1e-3) << size;
            EXPECT_NEAR(out[size / 16 + 1], amplitude / 2, 1e-3) << size << ": Hann's neighbour bin";
            EXPECT_LT(out[size / 16 + 2], 1e-3) << size;
        }
    }
}

TEST(SpectrumAnalyzer, SineBetweenBinsStaysLocal) {
    SpectrumAnalyzer analyzer;
    std::vector<float> out(512);
    analyzer.analyze(sine(1024, 100.5, 1.0).data(), 1024, out.data());
    EXPECT_NEAR(out[100], 0.849, 0.01);
    EXPECT_NEAR(out[101], 0.849, 0.01);
    for (int k : {0, 50, 80, 120, 200, 511}) EXPECT_LT(out[k], 2e-3) << "bin " << k;
}

TEST(SpectrumAnalyzer, RequestsMapToTheirSizes) {
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(0x80000001), 512);
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(0x80000002), 1024);
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(0x80000005), 8192);
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(0x80000000), 0);
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(0x80000006), 0);
    EXPECT_EQ(SpectrumAnalyzer::sizeForRequest(512), 0);
}

}  // namespace
