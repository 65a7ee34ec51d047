// SampleChannel: a sound decoded whole into memory, and its playbacks
// (voices), at most maxPlaybacks of them sounding at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/spatial.h"

class SampleChannel {
public:
    // nullptr when the file cannot be decoded. flags: AUDIO_LOOP,
    // AUDIO_SAMPLE_3D, AUDIO_RAMP_SOFT (fade each playback in and out).
    static std::unique_ptr<SampleChannel> load(const std::string& path, unsigned maxPlaybacks, unsigned flags,
                                               int outputRate);

    // Hands out a voice under the new handle: a never-used one, or (unless
    // onlyNew) one that is not sounding. 0 when none is free.
    AudioHandle takeVoice(bool onlyNew, AudioHandle handle);
    bool owns(AudioHandle voice) const { return findVoice(voice) >= 0; }

    bool playVoice(AudioHandle voice, bool restart);
    bool stopVoice(AudioHandle voice);
    void stopAll();
    // Only for samples loaded with AUDIO_SAMPLE_3D; takes effect at apply3D.
    bool setVoicePosition(AudioHandle voice, const AudioVector* position, const AudioVector* orientation,
                          const AudioVector* velocity);
    void apply3D();

    // Adds `count` frames of every sounding voice to mix (interleaved stereo).
    void render(size_t count, const Listener& listener, float* mix);

private:
    struct Voice {
        AudioHandle handle = 0;
        bool sounding = false;
        bool stopping = false;
        size_t position = 0;   // next frame of the sample
        size_t rampFrame = 0;  // frames into the current fade
        Emitter pending;
        Emitter applied;
    };

    int findVoice(AudioHandle handle) const;
    void stopVoice(Voice& v);

    std::vector<float> frames_;  // interleaved stereo at the output rate
    size_t length_ = 0;
    bool loop_ = false;
    bool spatial_ = false;
    bool ramp_ = false;
    std::vector<Voice> voices_;
};
