/*
 * Keeps the counter frequency and the reading at the last reset in file-level state shared by both
 * methods; seconds() divides a counter reading by the frequency and subtracts that start. The
 * fallback of 1000 per second matches the millisecond timer that seconds() reads when the counter
 * fails.
 */
#include "graphics/clock.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

std::int64_t frequency = 0;
float start = 0.0f;

}  // namespace

void Clock::reset() {
    if (!platform::os().performanceFrequency(frequency)) {
        frequency = 1000;
    }
    start = 0.0f;
    // start is zeroed first so that seconds() returns the raw reading, which then becomes the new
    // origin.
    start = static_cast<float>(seconds());
}

double Clock::seconds() {
    platform::Os& os = platform::os();
    std::int64_t counter = 0;
    if (!os.performanceCounter(counter)) {
        counter = static_cast<std::int64_t>(static_cast<std::uint64_t>(os.multimediaTime()));
    }
    return static_cast<long double>(counter) / static_cast<long double>(frequency) - start;
}
