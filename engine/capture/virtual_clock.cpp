/*
 * Derives each reading from the frame number alone: nanoseconds() turns frame_ at fps_ into time
 * since frame 0, and the millisecond, counter and processor-time readings scale it. At 30 fps,
 * frame 45 is 1 s plus 15 × 10^9 / 30, which is 1.5 × 10^9 ns.
 */
#include "virtual_clock.h"

#include <ctime>

VirtualClock::VirtualClock(int fps, std::uint32_t startMs) : fps_(fps), startMs_(startMs) {}

std::int64_t VirtualClock::nanoseconds() const {
    // Whole seconds first, so that no product overflows in any run's length.
    const std::uint64_t seconds = frame_ / static_cast<std::uint64_t>(fps_);
    const std::uint64_t rest = frame_ % static_cast<std::uint64_t>(fps_);
    return static_cast<std::int64_t>(seconds) * COUNTER_FREQUENCY +
           static_cast<std::int64_t>(rest) * COUNTER_FREQUENCY / fps_;
}

std::uint32_t VirtualClock::milliseconds() const {
    // Adding to a uint32 wraps modulo 2^32, as the header describes.
    return startMs_ + static_cast<std::uint32_t>(static_cast<std::uint64_t>(nanoseconds() / 1'000'000));
}

std::int64_t VirtualClock::counter() const { return nanoseconds(); }

long VirtualClock::cpuClock() const { return static_cast<long>(nanoseconds() / (COUNTER_FREQUENCY / CLOCKS_PER_SEC)); }
