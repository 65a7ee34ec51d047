// PulseAudioOutput: a playback stream on the PulseAudio server (or
// PipeWire's PulseAudio side), stereo float, about 100 ms deep: enough
// for a busy machine, and the playback clock makes up for it.
//
// Its worth over SDL's device is that the server says how late it plays:
// before each write the stream's latency (interpolated from the server's
// timing reports) tells when the first frame written will be heard.
//
// A server that goes away does not stop playback: the frames are then pulled
// at the pace of the steady clock and dropped, so that positions keep
// advancing, and a new connection is tried every second; the sound comes
// back once a server answers again.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sound/audio_output.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

class PulseAudioOutput : public AudioOutput {
public:
    ~PulseAudioOutput() override { close(); }

    // False when no server answers within a second.
    bool open(int rate, Pull pull, void* user) override;
    // After a failed open: a server took the connection and then did not
    // answer in time (rather than there being none, or it refusing us).
    bool serverHung() const { return hung_; }
    void close() override;
    void pause(bool paused) override;
    bool measuresLatency() const override { return true; }

private:
    // One connection: mainloop, context and stream. connectionMutex_ guards
    // it against the keeper thread replacing it.
    struct Connection {
        pa_threaded_mainloop* loop = nullptr;
        pa_context* context = nullptr;
        pa_stream* stream = nullptr;
    };
    bool connect();
    void disconnect();
    void release();  // disconnect() with connectionMutex_ held
    void keepPlaying();

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, size_t bytes, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);
    void serverLost();

    int rate_ = 0;
    Pull pull_ = nullptr;
    void* user_ = nullptr;
    std::mutex connectionMutex_;
    Connection connection_;
    std::atomic<bool> paused_{false};
    bool hung_ = false;
    // On the mainloop's thread only: a timing report asked for and not yet in.
    bool timingAsked_ = false;
    std::chrono::steady_clock::time_point timingAskedAt_{};

    // The keeper thread plays on while no server is there.
    std::thread keeper_;
    std::mutex keeperMutex_;
    std::condition_variable wake_;
    bool lost_ = false;
    bool closing_ = false;
};
