/*
 * Plays stereo float frames pulled from the caller through a PulseAudio stream on a threaded
 * mainloop. onWrite, on the mainloop thread, pulls as many frames as the server asks for, passing
 * the seconds the server already holds. When a stream state callback reports failure, serverLost
 * wakes the keeper thread, which frees the connection, keeps pulling frames at the wall-clock rate
 * so the caller's timeline advances, and retries connecting every second until close.
 * connectionMutex_ guards the connection; keeperMutex_ guards lost_ and closing_.
 */
#include "sound/pulse_audio_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// At 44.1 kHz the 100 ms target is 4410 frames (35280 bytes of two floats), and the server asks
// for at least 882 frames at a time.
constexpr double BUFFER_SECONDS = 0.100;
constexpr double REQUEST_SECONDS = 0.020;
constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(1);
constexpr auto CONNECT_POLL = std::chrono::milliseconds(5);
constexpr auto TIMING_EVERY = std::chrono::milliseconds(20);
constexpr auto RECONNECT_EVERY = std::chrono::seconds(1);
// While no server is there, frames are pulled in steps of this.
constexpr auto KEEPER_STEP = std::chrono::milliseconds(10);

}  // namespace

bool PulseAudioOutput::open(int rate, Pull pull, void* user) {
    if (connection_.loop || keeper_.joinable())
        return false;
    rate_ = rate;
    pull_ = pull;
    user_ = user;
    paused_ = false;
    hung_ = false;
    lost_ = closing_ = false;
    // A failed first connection starts no keeper thread, so open returns false instead of pulling
    // frames without a server.
    if (!connect())
        return false;
    keeper_ = std::thread(&PulseAudioOutput::keepPlaying, this);
    return true;
}

void PulseAudioOutput::close() {
    if (keeper_.joinable()) {
        {
            // closing_ is set under keeperMutex_ so the keeper cannot test its wait predicate and
            // then miss the notify.
            std::lock_guard<std::mutex> lock(keeperMutex_);
            closing_ = true;
        }
        wake_.notify_all();
        keeper_.join();
    }
    disconnect();
}

void PulseAudioOutput::pause(bool paused) {
    // Stored even with no connection, so a later connect starts the stream corked and the keeper
    // pulls nothing while paused.
    paused_ = paused;
    std::lock_guard<std::mutex> guard(connectionMutex_);
    if (!connection_.loop)
        return;
    pa_threaded_mainloop_lock(connection_.loop);
    if (connection_.stream && pa_stream_get_state(connection_.stream) == PA_STREAM_READY) {
        if (pa_operation* op = pa_stream_cork(connection_.stream, paused ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_unlock(connection_.loop);
}

// Called without the mainloop lock; on failure leaves nothing behind.
bool PulseAudioOutput::connect() {
    std::lock_guard<std::mutex> guard(connectionMutex_);
    Connection& c = connection_;
    c.loop = pa_threaded_mainloop_new();
    if (!c.loop)
        return false;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    c.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(c.loop), "Ostrel", props);
    pa_proplist_free(props);
    if (!c.context || pa_threaded_mainloop_start(c.loop) != 0) {
        release();
        return false;
    }
    // The waits poll rather than sleep on the loop's signal: a server that
    // accepts the socket and then says nothing must not hold us forever.
    const auto giveUp = Clock::now() + CONNECT_TIMEOUT;
    // Both predicates are sampled under the mainloop lock and judged outside it; with the 1 s
    // limit and 5 ms polls that is about 200 checks at most, and a timeout also sets hung_.
    auto waitFor = [&](auto ready, auto failed) {
        for (;;) {
            pa_threaded_mainloop_lock(c.loop);
            const bool isReady = ready(), hasFailed = failed();
            pa_threaded_mainloop_unlock(c.loop);
            if (isReady)
                return true;
            if (hasFailed)
                return false;
            if (Clock::now() > giveUp) {
                hung_ = true;
                return false;
            }
            std::this_thread::sleep_for(CONNECT_POLL);
        }
    };

    pa_threaded_mainloop_lock(c.loop);
    // NOAUTOSPAWN: a missing server is not started here, so the connect fails instead.
    bool ok = pa_context_connect(c.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
    pa_threaded_mainloop_unlock(c.loop);
    ok = ok && waitFor([&] { return pa_context_get_state(c.context) == PA_CONTEXT_READY; },
                       [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(c.context)); });
    if (ok) {
        pa_threaded_mainloop_lock(c.loop);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate_), 2};
        c.stream = pa_stream_new(c.context, "music", &spec, nullptr);
        if (c.stream) {
            timingAsked_ = false;
            pa_stream_set_state_callback(c.stream, onStreamState, this);
            pa_stream_set_write_callback(c.stream, onWrite, this);
            pa_buffer_attr attr;
            // -1 leaves maxlength, prebuf and fragsize to the server; with ADJUST_LATENCY, tlength
            // sets the whole latency target.
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(pa_usec_t(BUFFER_SECONDS * 1e6), &spec));
            attr.prebuf = static_cast<uint32_t>(-1);
            attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(pa_usec_t(REQUEST_SECONDS * 1e6), &spec));
            attr.fragsize = static_cast<uint32_t>(-1);
            // Interpolated, automatically updated timing lets pa_stream_get_latency in onWrite
            // answer between timing reports.
            const auto flags =
                static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                               PA_STREAM_ADJUST_LATENCY | (paused_ ? PA_STREAM_START_CORKED : 0));
            ok = pa_stream_connect_playback(c.stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
        } else {
            ok = false;
        }
        pa_threaded_mainloop_unlock(c.loop);
    }
    ok = ok && waitFor([&] { return pa_stream_get_state(c.stream) == PA_STREAM_READY; },
                       [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(c.stream)); });
    if (!ok)
        release();
    return ok;
}

void PulseAudioOutput::disconnect() {
    std::lock_guard<std::mutex> guard(connectionMutex_);
    release();
}

void PulseAudioOutput::release() {
    Connection& c = connection_;
    if (!c.loop)
        return;
    // Callbacks are cleared under the mainloop lock before disconnecting, so none runs against
    // this object during teardown.
    pa_threaded_mainloop_lock(c.loop);
    if (c.stream) {
        pa_stream_set_write_callback(c.stream, nullptr, nullptr);
        pa_stream_set_state_callback(c.stream, nullptr, nullptr);
        pa_stream_disconnect(c.stream);
        pa_stream_unref(c.stream);
    }
    if (c.context) {
        pa_context_set_state_callback(c.context, nullptr, nullptr);
        pa_context_disconnect(c.context);
        pa_context_unref(c.context);
    }
    pa_threaded_mainloop_unlock(c.loop);
    // Stopped only after unlocking, since stopping joins the loop's thread, which could be waiting
    // for the lock held here.
    pa_threaded_mainloop_stop(c.loop);
    pa_threaded_mainloop_free(c.loop);
    c = Connection();
}

void PulseAudioOutput::onContextState(pa_context* context, void* self) {
    auto* out = static_cast<PulseAudioOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        out->serverLost();
    pa_threaded_mainloop_signal(out->connection_.loop, 0);
}

void PulseAudioOutput::onStreamState(pa_stream* stream, void* self) {
    auto* out = static_cast<PulseAudioOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        out->serverLost();
    pa_threaded_mainloop_signal(out->connection_.loop, 0);
}

void PulseAudioOutput::serverLost() {
    {
        std::lock_guard<std::mutex> lock(keeperMutex_);
        // Runs on the mainloop thread; lost_ is set under keeperMutex_ so the keeper's wait
        // predicate sees it.
        lost_ = true;
    }
    wake_.notify_all();
}

void PulseAudioOutput::onWrite(pa_stream* stream, size_t bytes, void* self) {
    auto* out = static_cast<PulseAudioOutput*>(self);
    // Between two timing reports the server's position is interpolated at
    // the nominal rate; libpulse's own reports thin out to one in 1.5 s, in
    // which a sink that falls behind (an underrun on a busy machine) would
    // put the latency tens of milliseconds out. Ask more often.
    const auto now = Clock::now();
    // At most one timing request is outstanding and they come at most every 20 ms; onTiming clears
    // the flag.
    if (!out->timingAsked_ && now - out->timingAskedAt_ >= TIMING_EVERY) {
        if (pa_operation* op = pa_stream_update_timing_info(stream, onTiming, out)) {
            pa_operation_unref(op);
            out->timingAsked_ = true;
            out->timingAskedAt_ = now;
        }
    }
    constexpr size_t FRAME_BYTES = 2 * sizeof(float);
    while (bytes >= FRAME_BYTES) {
        // What the server holds now is heard before anything written next.
        pa_usec_t latency = 0;
        int negative = 0;
        double queued = 0;
        // A negative or unavailable latency is passed on as 0 seconds.
        if (pa_stream_get_latency(stream, &latency, &negative) == 0 && !negative)
            queued = double(latency) / 1e6;
        void* data = nullptr;
        size_t chunk = bytes;
        // The server may offer less than asked; a failure drops the rest of this request.
        if (pa_stream_begin_write(stream, &data, &chunk) < 0 || !data)
            return;
        // Rounded down to whole frames: 996 bytes become 124 frames, 992 bytes.
        chunk = std::min(chunk, bytes) / FRAME_BYTES * FRAME_BYTES;
        out->pull_(out->user_, static_cast<float*>(data), chunk / FRAME_BYTES, queued);
        if (pa_stream_write(stream, data, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= chunk;
    }
}

void PulseAudioOutput::onTiming(pa_stream*, int, void* self) {
    static_cast<PulseAudioOutput*>(self)->timingAsked_ = false;
}

// Idle while the server plays; while it is gone, pulls the frames it would
// have taken and tries to reach a server again.
void PulseAudioOutput::keepPlaying() {
    std::vector<float> scratch;
    auto fed = Clock::now();
    // Pulls the frames of the time passed since the last feed.
    auto feed = [&] {
        const auto now = Clock::now();
        // Whole frames only, and fed moves by exactly their duration, so fractions carry over: at
        // 44100 Hz, 10.01 ms gives 441 frames and the leftover 0.01 ms counts toward the next
        // feed.
        const auto frames = static_cast<size_t>(std::chrono::duration<double>(now - fed).count() * rate_);
        fed += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames) / rate_));
        // While paused, fed still advances but nothing is pulled, so resuming does not catch up on
        // the pause.
        if (!paused_ && frames > 0) {
            scratch.resize(2 * frames);
            pull_(user_, scratch.data(), frames, 0.0);
        }
    };
    std::unique_lock<std::mutex> lock(keeperMutex_);
    while (!closing_) {
        wake_.wait(lock, [this] { return lost_ || closing_; });
        if (closing_)
            break;
        lock.unlock();
        // Freed outside keeperMutex_: disconnect takes the mainloop lock, which a state callback
        // holds while serverLost waits for keeperMutex_.
        disconnect();
        fed = Clock::now();
        auto nextTry = fed + RECONNECT_EVERY;
        lock.lock();
        while (lost_ && !closing_) {
            wake_.wait_for(lock, KEEPER_STEP, [this] { return closing_; });
            if (closing_)
                break;
            lock.unlock();
            feed();
            lock.lock();
            if (Clock::now() >= nextTry) {
                // Cleared first: a connection that fails at once sets it
                // again. Connecting can take a while (a server starting up):
                // it runs aside while the frames go on being pulled here.
                lost_ = false;
                lock.unlock();
                std::atomic<bool> done{false};
                bool back = false;
                // connect runs on its own thread so the 10 ms feeding continues through its waits
                // of up to a second each.
                std::thread attempt([&] {
                    // A connection that failed after the last attempt
                    // made it is still there.
                    disconnect();
                    back = connect();
                    done = true;
                });
                while (!done) {
                    std::this_thread::sleep_for(KEEPER_STEP);
                    feed();
                }
                attempt.join();
                nextTry = Clock::now() + RECONNECT_EVERY;
                lock.lock();
                // A failed attempt returns the keeper to feeding; a success returns it to the
                // outer wait unless a callback has already set lost_ again.
                if (!back)
                    lost_ = true;
            }
        }
    }
}
