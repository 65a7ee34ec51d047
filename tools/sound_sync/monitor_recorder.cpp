/*
 * Records a PulseAudio source on a threaded mainloop and timestamps what it records. start
 * connects a context and then a mono float record stream, each time waiting under the loop lock
 * until the state callbacks, which only wake the waiter, report ready or failure; stop takes
 * everything down in reverse order. onRead runs on the loop thread and, under the mutex, appends
 * the samples and one anchor (stream frame, steady time) per call, while samples and anchors hand
 * copies to other threads. RecordingClock turns each anchor into an estimate of when frame 0
 * passed, and timeOf adds frame / rate to a local median of those estimates.
 */
#include "monitor_recorder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits on the locked loop until `ready` says yes or `failed` says the wait is over.
template <typename Ready, typename Failed>
bool waitFor(pa_threaded_mainloop* loop, Ready ready, Failed failed) {
    // pa_threaded_mainloop_wait drops the lock and sleeps until a callback signals, so the 5 s
    // deadline and the failure test are checked each time the loop wakes the wait.
    const double giveUp = steadySeconds() + 5.0;
    while (!ready()) {
        if (failed() || steadySeconds() > giveUp)
            return false;
        pa_threaded_mainloop_wait(loop);
    }
    return true;
}

}  // namespace

bool MonitorRecorder::start(const std::string& source, int rate, std::string& error) {
    rate_ = rate;
    loop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "monitor recorder");
    pa_context_set_state_callback(context_, onState, this);
    pa_threaded_mainloop_lock(loop_);
    pa_threaded_mainloop_start(loop_);
    // NOAUTOSPAWN keeps the client from starting a server of its own, so a missing server fails
    // here; a null server name takes the default one, which PULSE_SERVER can name.
    bool ok = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
              waitFor(
                  loop_, [&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                  [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
    if (!ok) {
        error = std::string("cannot reach the sound server: ") + pa_strerror(pa_context_errno(context_));
    } else {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<uint32_t>(rate), 1};
        stream_ = pa_stream_new(context_, "monitor", &spec, nullptr);
        pa_stream_set_state_callback(stream_, onStreamState, this);
        pa_stream_set_read_callback(stream_, onRead, this);
        // Small fragments: the anchors are taken often.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        // A fragsize of 5000 µs is about 220 frames of mono float at 44100 Hz, so reads, and with
        // them anchors, come about every 5 ms; a maxlength of -1 lets the server choose.
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(5000, &spec));
        // INTERPOLATE_TIMING lets pa_stream_get_time estimate between timing reports,
        // AUTO_TIMING_UPDATE keeps those reports coming, and ADJUST_LATENCY sizes the source's
        // latency after fragsize.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                          PA_STREAM_ADJUST_LATENCY);
        ok = pa_stream_connect_record(stream_, source.c_str(), &attr, flags) == 0 &&
             waitFor(
                 loop_, [&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                 [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); });
        if (!ok)
            error = "cannot record " + source + ": " + pa_strerror(pa_context_errno(context_));
    }
    pa_threaded_mainloop_unlock(loop_);
    // stop takes the lock itself, so it is called only after the unlock above; it frees whatever
    // was built before the failure.
    if (!ok)
        stop();
    return ok;
}

void MonitorRecorder::stop() {
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    pa_threaded_mainloop_unlock(loop_);
    // pa_threaded_mainloop_stop must not be called with the lock held, hence the unlock before it;
    // the loop is freed only once its thread has stopped.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

void MonitorRecorder::onState(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->loop_, 0);
}

void MonitorRecorder::onStreamState(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->loop_, 0);
}

void MonitorRecorder::onRead(pa_stream* stream, size_t, void* self) {
    auto* r = static_cast<MonitorRecorder*>(self);
    pa_usec_t usec = 0;
    const bool timed = pa_stream_get_time(stream, &usec) == 0;
    const double now = steadySeconds();
    std::lock_guard<std::mutex> lock(r->mutex_);
    if (timed)
        r->anchors_.push_back({double(usec) * r->rate_ / 1e6, now});
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        const size_t frames = bytes / sizeof(float);
        // A hole (data lost on the way) still counts its frames, so that
        // frame numbers keep matching the stream clock.
        if (data) {
            const auto* f = static_cast<const float*>(data);
            r->samples_.insert(r->samples_.end(), f, f + frames);
        } else {
            r->samples_.insert(r->samples_.end(), frames, 0.0f);
        }
        // Every peek, hole or data, needs its drop to move on to the next fragment; without it the
        // loop would read the same one again.
        pa_stream_drop(stream);
    }
}

std::vector<float> MonitorRecorder::samples() {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

std::vector<MonitorRecorder::Anchor> MonitorRecorder::anchors() {
    std::lock_guard<std::mutex> lock(mutex_);
    return anchors_;
}

RecordingClock::RecordingClock(const std::vector<MonitorRecorder::Anchor>& anchors, int rate) : rate_(rate) {
    // For its first moments the record stream's clock stands still or leaps
    // while the server catches up with the new stream: those anchors, and
    // any that repeat the previous frame, say nothing.
    for (size_t i = 1; i < anchors.size(); ++i)
        if (anchors[i].seconds > anchors[0].seconds + SETTLE && anchors[i].frame > anchors[i - 1].frame)
            zeros_.push_back({anchors[i].frame, anchors[i].seconds - anchors[i].frame / rate});
    std::sort(zeros_.begin(), zeros_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::vector<double> residuals;
    for (const auto& z : zeros_) residuals.push_back(std::fabs(z.seconds - zeroNear(z.frame)));
    if (!residuals.empty()) {
        std::sort(residuals.begin(), residuals.end());
        // Nearest-rank p95 of how far each zero lies from its local median: with 200 zeros it is
        // the residual at index 190; with no zeros the spread stays 0.
        spread_ = residuals[residuals.size() * 95 / 100];
    }
}

double RecordingClock::zeroNear(double frame) const {
    const double reach = WINDOW * rate_;
    auto from = std::lower_bound(zeros_.begin(), zeros_.end(), frame - reach,
                                 [](const auto& a, double f) { return a.frame < f; });
    auto to = std::upper_bound(zeros_.begin(), zeros_.end(), frame + reach,
                               [](double f, const auto& a) { return f < a.frame; });
    if (from == to) {
        // Beyond the anchors: the nearest one.
        if (zeros_.empty())
            return 0;
        // With no zero in the window, from and to both point at the first zero past the window, or
        // at the end when none follows, and then the last zero is used.
        return from == zeros_.end() ? zeros_.back().seconds : from->seconds;
    }
    std::vector<double> near;
    for (auto it = from; it != to; ++it) near.push_back(it->seconds);
    std::nth_element(near.begin(), near.begin() + near.size() / 2, near.end());
    return near[near.size() / 2];
}

// With frame 0 passing at 998.0 s, frame 132300 at 44100 Hz passed at 998.0 + 3.0 = 1001.0 s;
// without zeros the result is frame / rate alone.
double RecordingClock::timeOf(double frame) const { return zeroNear(frame) + frame / rate_; }
