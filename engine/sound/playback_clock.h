// PlaybackClock: which output frame is being heard now, for a device that
// reports only now and then how far behind its feed it plays.
//
// At each device pull the output says when the pull's first frame will be
// heard; that anchors the clock: frame `heard` is heard at time `at`. A read
// extrapolates from the latest anchor with the steady clock, so the position
// moves on between pulls instead of standing still and then jumping by a
// whole device buffer.
//
// An output that measures its latency (a sound server's timing reports)
// gives anchors to be taken as they come. One that does not is anchored at
// the moment of its pulls, which come late now and then (its thread is not
// always run at once), never early: there an anchor that puts the sound
// behind where the last one said is believed only by DRIFT (5%) of the
// time since.
//
// Reads are smoothed: the position never goes backwards, never passes the
// frames handed out, and advances by at most the time passed plus SLEW (5%),
// so that a later anchor is caught up with gradually. Only a gap over JUMP
// (a new connection to the device, say) is closed at once.
#pragma once

#include <chrono>
#include <cstdint>

class PlaybackClock {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr double SLEW = 0.05;
    static constexpr double DRIFT = 0.05;
    static constexpr double JUMP = 0.1;  // seconds

    // Starts again at frame 0, at `rate` frames a second. measured: the
    // anchors come from an output that measures its latency.
    void reset(int rate, bool measured);
    // Frame `heard` (possibly negative: not heard yet) is heard at `at`.
    void anchor(double heard, Time at);
    // The frame heard at `now`: in 0 .. handedOut, never before the last read.
    uint64_t read(uint64_t handedOut, Time now);

private:
    int rate_ = 0;
    bool measured_ = false;
    bool anchored_ = false;
    double anchorFrame_ = 0;
    Time anchorTime_{};
    bool read_ = false;
    double lastFrame_ = 0;
    Time lastTime_{};
};
