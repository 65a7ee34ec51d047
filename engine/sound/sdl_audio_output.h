// SdlAudioOutput: the default SDL2 audio device, stereo float, with a small
// buffer, pulling its frames from a callback on SDL's audio thread.
//
// SDL2 does not say how late its device plays; the frames of one callback
// are taken to be heard while the device asks for the next ones, which is
// exact for its dummy and disk drivers and one buffer short on ALSA.
#pragma once

#include <cstdint>

#include "sound/audio_output.h"

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override { close(); }

    // False when SDL has no audio driver or the device refuses.
    bool open(int rate, Pull pull, void* user) override;
    void close() override;
    void pause(bool paused) override;
    bool measuresLatency() const override { return false; }

private:
    uint32_t device_ = 0;
};
