// The capture's time base: time moves by exactly one video frame per
// presented frame, however long the frame took to render. Frame n begins at
// n / fps seconds; every reading is computed from the frame number, so the
// fractions of a millisecond (or of a counter tick) are carried, never lost.
#pragma once

#include <cstdint>

class VirtualClock {
public:
    // The high-resolution counter ticks in nanoseconds.
    static constexpr std::int64_t COUNTER_FREQUENCY = 1'000'000'000;

    // The millisecond counters read startMs at frame 0.
    VirtualClock(int fps, std::uint32_t startMs);

    int fps() const { return fps_; }
    std::uint64_t frame() const { return frame_; }
    void advance() { ++frame_; }

    // Milliseconds since some origin, wrapping at 2^32 like the system's.
    std::uint32_t milliseconds() const;
    std::int64_t counter() const;
    // Processor time for std::clock's readers, in CLOCKS_PER_SEC units.
    long cpuClock() const;

private:
    std::int64_t nanoseconds() const;

    int fps_;
    std::uint32_t startMs_;
    std::uint64_t frame_ = 0;
};
