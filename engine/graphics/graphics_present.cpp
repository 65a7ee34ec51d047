// Buffer swaps and the frame-rate statistics sampled twice a second.
#include <algorithm>

#include "graphics/clock.h"
#include "graphics/graphics.h"
#include "platform/platform.h"

namespace {

// One set per process, like the window they describe.
unsigned frames = 0;
unsigned samples = 0;
float lastSampleTime = 0.0f;
constexpr float SAMPLE_INTERVAL = 0.5f;
float currentRate = 0.0f;
float minimumRate = 99999.9f;
float maximumRate = -99999.9f;
float rateSum = 0.0f;
float averageRate = 0.0f;

}  // namespace

void Graphics::presentFrame() {
    platform::os().swapBuffers();
    ++frames;
    const float t = static_cast<float>(Clock::seconds());
    const float elapsed = t - lastSampleTime;
    if (!(elapsed > SAMPLE_INTERVAL)) {
        return;
    }
    lastSampleTime = t;
    const float rate = static_cast<float>(frames) / elapsed;
    frames = 0;
    currentRate = rate;
    minimumRate = std::min(minimumRate, rate);
    maximumRate = std::max(maximumRate, rate);
    rateSum += rate;
    // A true mean of the sampled rates.
    ++samples;
    averageRate = rateSum / static_cast<float>(samples);
}

float Graphics::getFrameRate() const { return currentRate; }

float Graphics::getMinFrameRate() const { return minimumRate; }

float Graphics::getMaxFrameRate() const { return maximumRate; }

float Graphics::getAverageFrameRate() const { return averageRate; }

void Graphics::resetFrameRate() { currentRate = 0.0f; }
