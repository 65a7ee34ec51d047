// AudioOutput: where the mixer's frames go - a sound server or an SDL2 audio
// device - and how late they are heard.
//
// The output calls `pull` on its own thread for the next `frames` interleaved
// stereo frames. `queuedSeconds` is how long the output still takes to play
// what it was handed before this call: the first frame of this pull will be
// heard that long from now. The mixer's playback clock is built on it.
#pragma once

#include <cstddef>
#include <memory>

class AudioOutput {
public:
    using Pull = void (*)(void* user, float* stereo, size_t frames, double queuedSeconds);

    virtual ~AudioOutput() = default;
    // Opens the output at `rate` Hz, running. False (and nothing open) when
    // it is not available.
    virtual bool open(int rate, Pull pull, void* user) = 0;
    // Waits for a running pull to return; after close no pull runs.
    virtual void close() = 0;
    virtual void pause(bool paused) = 0;
    // Whether queuedSeconds is measured (a server's timing reports) rather
    // than assumed from the output's buffer size.
    virtual bool measuresLatency() const = 0;
};

// The default output: the PulseAudio server (or PipeWire's PulseAudio side)
// when one answers and SDL_AUDIODRIVER names no other driver, otherwise
// SDL2's default device. nullptr when neither opens, and when a server takes
// the connection but does not answer within a second.
std::unique_ptr<AudioOutput> openDefaultOutput(int rate, AudioOutput::Pull pull, void* user);
