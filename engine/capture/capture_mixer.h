// The offline mixer the capture plays the demo's music through, which also
// knows whether the songs the demo has loaded have all played to their end:
// the moment from which a capture without an end of its own is bounded.
#pragma once

#include <vector>

#include "sound/mixer_layer.h"

class CaptureMixer : public MixerLayer {
public:
    CaptureMixer() : MixerLayer(Output::Offline) {}

    AudioHandle musicLoad(const char* path, unsigned flags) override;
    bool musicFree(AudioHandle music) override;

    // True when at least one song is loaded and every one has ended.
    bool musicPlayedThrough();
    bool hasMusic() const { return !songs_.empty(); }

private:
    std::vector<AudioHandle> songs_;
};
