// MonitorRecorder: records what a PulseAudio sink plays, from its monitor
// source, with the moment each recorded frame passed through the sink.
//
// The moment comes from the server's own stream clock: at every read the
// recorder asks pa_stream_get_time (the stream position being captured at
// that instant, interpolated from the server's timing reports) and keeps the
// pair (stream frame, steady-clock time) as an anchor. A frame's time is the
// median over all anchors of anchor time + (frame - anchor frame) / rate;
// the anchors' spread around that line bounds the timestamps' error.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

class MonitorRecorder {
public:
    struct Anchor {
        double frame;    // stream frame being captured at `seconds`
        double seconds;  // steady clock
    };

    ~MonitorRecorder() { stop(); }

    // Starts recording `source` (for example "out.monitor") on the server of
    // PULSE_SERVER, mono float at `rate`. False with `error` set when the
    // server or the source cannot be reached.
    bool start(const std::string& source, int rate, std::string& error);
    void stop();

    // Copies of what has been recorded so far.
    std::vector<float> samples();
    std::vector<Anchor> anchors();
    int rate() const { return rate_; }

private:
    static void onState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, size_t bytes, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int rate_ = 0;

    std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<Anchor> anchors_;
};

// The steady-clock time at which a recorded frame passed the sink: the
// median over the anchors within WINDOW seconds of it, so that a slow drift
// between the server's clock and the steady clock does not add up. spread is
// the p95 of the anchors' distance from those medians: the timestamps' error.
class RecordingClock {
public:
    static constexpr double WINDOW = 0.5;
    // Anchors of the recording's first SETTLE seconds are left out: record
    // only what starts later.
    static constexpr double SETTLE = 1.5;

    RecordingClock() = default;
    RecordingClock(const std::vector<MonitorRecorder::Anchor>& anchors, int rate);
    double timeOf(double frame) const;
    double spread() const { return spread_; }

private:
    double zeroNear(double frame) const;  // steady time of frame 0 as seen from `frame`

    int rate_ = 0;
    std::vector<MonitorRecorder::Anchor> zeros_;  // frame, steady time of frame 0
    double spread_ = 0;
};
