// AudioLayer: the audio calls the Sound module is written against - device,
// music modules, samples, one kind of file stream, spectrum and 3D - in the
// shape of a classic handle-based audio library. MixerLayer implements it over
// libopenmpt, libsndfile, kissfft and an SDL2 audio device (or no device at
// all); tests substitute a recording fake through setAudioLayer().
//
// Handles are non-zero 32-bit values that are never reused, so a stale handle
// is rejected rather than reaching whatever was loaded after it. Calls that
// fail return 0, false or -1 (as their type allows) and change nothing.
#pragma once

#include <cstdint>

using AudioHandle = uint32_t;

// Three floats in the layer's own shape; the Sound module copies its Vector3
// values into these field by field.
struct AudioVector {
    float x, y, z;
};

// init flags
constexpr unsigned AUDIO_DEVICE_3D = 4;  // accepted; 3D is always available

// load flags (music, samples, streams)
constexpr unsigned AUDIO_LOOP = 4;           // repeat forever
constexpr unsigned AUDIO_SAMPLE_3D = 8;      // sample playbacks take a 3D position
constexpr unsigned AUDIO_RAMP = 0x200;       // music: the decoder's default volume ramping
constexpr unsigned AUDIO_RAMP_SOFT = 0x400;  // music: the softest ramping; samples: fade in and out
constexpr unsigned AUDIO_SURROUND = 0x800;   // music: widened stereo (double separation)

// channelGetData requests: magnitudes of an FFT of the channel's latest
// output mixed to mono, Hann-windowed, scaled so that a full-scale sine gives
// 1.0 in its bin. The FFT of N samples writes N / 2 floats, bin 0 first.
constexpr uint32_t AUDIO_DATA_FFT512 = 0x80000001;
constexpr uint32_t AUDIO_DATA_FFT1024 = 0x80000002;
constexpr uint32_t AUDIO_DATA_FFT2048 = 0x80000003;
constexpr uint32_t AUDIO_DATA_FFT4096 = 0x80000004;
constexpr uint32_t AUDIO_DATA_FFT8192 = 0x80000005;

// channelGetPosition modes
constexpr unsigned AUDIO_POS_BYTE = 0;         // bytes of output heard since the music was started
constexpr unsigned AUDIO_POS_MUSIC_ORDER = 1;  // order in bits 0-15, row in bits 16-31
constexpr unsigned AUDIO_FRAME_BYTES = 8;      // a stereo frame of 32-bit floats, for AUDIO_POS_BYTE

// streamGetFilePosition modes
constexpr unsigned AUDIO_FILEPOS_CURRENT = 0;  // bytes read from the file so far

// getConfig / setConfig options
constexpr unsigned AUDIO_CONFIG_MUSIC_VOLUME = 6;  // global music volume 0..10000
constexpr uint32_t AUDIO_MUSIC_VOLUME_MAX = 10000;

class AudioLayer {
public:
    virtual ~AudioLayer() = default;

    // Output. device -1 is the default output device.
    virtual bool init(int device, unsigned frequency, unsigned flags) = 0;
    virtual bool free() = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    // Renders `milliseconds` of output ahead into the playback buffer.
    virtual bool update(unsigned milliseconds) = 0;
    // Share of real time the rendering takes, in percent.
    virtual float getCPU() = 0;
    // Master output volume 0..1.
    virtual float getVolume() = 0;
    virtual bool setVolume(float volume) = 0;
    // Returns 0xFFFFFFFF for an unknown option.
    virtual uint32_t getConfig(unsigned option) = 0;
    virtual bool setConfig(unsigned option, uint32_t value) = 0;

    // Channels: a music, a stream or a sample playback.
    virtual bool channelPlay(AudioHandle channel, bool restart) = 0;
    virtual bool channelStop(AudioHandle channel) = 0;
    // Writes the floats of an AUDIO_DATA_FFT* request; returns their count or -1.
    virtual int channelGetData(AudioHandle channel, float* buffer, uint32_t request) = 0;
    // Returns 0xFFFFFFFFFFFFFFFF on failure.
    virtual uint64_t channelGetPosition(AudioHandle channel, unsigned mode) = 0;
    // Takes effect at the next apply3D. Null vectors leave that value as it was.
    virtual bool channelSet3DPosition(AudioHandle channel, const AudioVector* position, const AudioVector* orientation,
                                      const AudioVector* velocity) = 0;

    // Music modules (any format the decoder knows; the demo uses IT).
    virtual AudioHandle musicLoad(const char* path, unsigned flags) = 0;
    // A head start for a musicLoad of `path` to come: the layer may read and
    // decode the file meanwhile, on a thread of its own. Allowed before init;
    // reports nothing (the load reports any failure). Ignored by default.
    virtual void musicPrepare(const char* path) { (void)path; }
    virtual bool musicFree(AudioHandle music) = 0;
    // Whether the song has been heard to its end since it was last played
    // from the start: the position stops moving and only silence follows.
    // Never for a looping music; false for an unknown handle.
    virtual bool musicHasEnded(AudioHandle music) = 0;

    // Samples: decoded whole into memory; each playback is a channel.
    virtual AudioHandle sampleLoad(const char* path, unsigned maxPlaybacks, unsigned flags) = 0;
    // A channel for one playback of the sample: a new one, or one whose
    // playback has ended (unless onlyNew). 0 when all maxPlaybacks are busy.
    virtual AudioHandle sampleGetChannel(AudioHandle sample, bool onlyNew) = 0;
    virtual bool sampleStop(AudioHandle sample) = 0;
    virtual bool sampleFree(AudioHandle sample) = 0;

    // File streams (WAV, FLAC, Ogg Vorbis), decoded while they play.
    virtual AudioHandle streamCreateFile(const char* path, unsigned flags) = 0;
    virtual bool streamFree(AudioHandle stream) = 0;
    // Returns 0xFFFFFFFFFFFFFFFF on failure.
    virtual uint64_t streamGetFilePosition(AudioHandle stream, unsigned mode) = 0;

    // 3D listener. Takes effect at the next apply3D; null vectors leave that
    // value as it was.
    virtual bool set3DPosition(const AudioVector* position, const AudioVector* velocity, const AudioVector* front,
                               const AudioVector* top) = 0;
    virtual void apply3D() = 0;
};

// The layer the Sound module calls: the one given to setAudioLayer, or else
// the process's MixerLayer on the default output device.
AudioLayer& audioLayer();
// Substitutes a layer (tests, the offline capture); nullptr restores the default.
void setAudioLayer(AudioLayer* layer);
