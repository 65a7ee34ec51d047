// SdlAudioOutput: the default SDL2 audio device, stereo float, with a small
// buffer, pulling its frames from a callback on SDL's audio thread.
#pragma once

#include <cstddef>
#include <cstdint>

class SdlAudioOutput {
public:
    // Called on the audio thread for `frames` interleaved stereo frames.
    using Pull = void (*)(void* user, float* stereo, size_t frames);

    ~SdlAudioOutput() { close(); }

    // Opens the default device at `rate` Hz, running. False (and nothing
    // open) when SDL has no audio driver or the device refuses.
    bool open(int rate, Pull pull, void* user);
    // Waits for a running callback to return; after close no callback runs.
    void close();
    void pause(bool paused);
    bool isOpen() const { return device_ != 0; }

private:
    uint32_t device_ = 0;
};
