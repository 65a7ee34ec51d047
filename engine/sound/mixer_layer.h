// MixerLayer: the AudioLayer over libopenmpt (music), libsndfile (samples and
// streams), kissfft (spectra) and an SDL2 audio device - or no device at all.
//
// Rendering: every channel is mixed in blocks of MIXER_BLOCK_FRAMES into one
// queue of stereo frames. The device's audio thread takes frames from the
// queue, rendering more when it runs dry; update() renders ahead on the
// caller's thread. Positions and spectra describe the frames already taken
// by the device, not those rendered ahead. Starting or stopping a channel
// drops what was rendered ahead, so the change is heard at once.
//
// Heard, not handed out: with a device, positions and spectra are those of
// the frame being heard now, which the playback clock (playback_clock.h)
// follows from what the output says of its own latency, smoothly from one
// query to the next. Offline, the frames taken are the frames heard.
//
// Offline output: with Output::Offline no device is opened and nothing plays
// by itself; advance() takes frames exactly as the device would, so a caller
// drives playback in lockstep with its own clock and receives the audio:
//
//   MixerLayer offline(MixerLayer::Output::Offline);
//   setAudioLayer(&offline);          // before the Sound is constructed
//   ... Sound, loadMusic, playMusic as usual ...
//   offline.advance(44100 / 60, frame);  // per video frame: 735 stereo frames
//
// Thread safety: one mutex guards all state; the audio thread holds it while
// it renders, callers while they query or change anything. Files are read and
// decoders built outside it. Rendering and queries allocate nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/audio_layer.h"
#include "sound/file_stream.h"
#include "sound/music_channel.h"
#include "sound/music_preparation.h"
#include "sound/sample_channel.h"
#include "sound/audio_output.h"
#include "sound/playback_clock.h"
#include "sound/spatial.h"
#include "sound/spectrum_analyzer.h"

class MixerLayer : public AudioLayer {
public:
    enum class Output { Device, Offline };

    explicit MixerLayer(Output output = Output::Device);
    ~MixerLayer() override;
    MixerLayer(const MixerLayer&) = delete;
    MixerLayer& operator=(const MixerLayer&) = delete;

    // Offline output only: plays the next `frames` frames and copies them to
    // out (interleaved stereo) when out is not null. While stopped, silence
    // is produced and nothing advances. Returns the frames produced: 0 when
    // not initialised or with a device.
    size_t advance(size_t frames, float* out);
    // The rate given to init, 0 when not initialised.
    int outputRate();

    bool init(int device, unsigned frequency, unsigned flags) override;
    bool free() override;
    bool start() override;
    bool stop() override;
    bool update(unsigned milliseconds) override;
    float getCPU() override;
    float getVolume() override;
    bool setVolume(float volume) override;
    uint32_t getConfig(unsigned option) override;
    bool setConfig(unsigned option, uint32_t value) override;

    bool channelPlay(AudioHandle channel, bool restart) override;
    bool channelStop(AudioHandle channel) override;
    int channelGetData(AudioHandle channel, float* buffer, uint32_t request) override;
    uint64_t channelGetPosition(AudioHandle channel, unsigned mode) override;
    bool channelSet3DPosition(AudioHandle channel, const AudioVector* position, const AudioVector* orientation,
                              const AudioVector* velocity) override;

    AudioHandle musicLoad(const char* path, unsigned flags) override;
    void musicPrepare(const char* path) override;
    bool musicFree(AudioHandle music) override;
    bool musicHasEnded(AudioHandle music) override;

    AudioHandle sampleLoad(const char* path, unsigned maxPlaybacks, unsigned flags) override;
    AudioHandle sampleGetChannel(AudioHandle sample, bool onlyNew) override;
    bool sampleStop(AudioHandle sample) override;
    bool sampleFree(AudioHandle sample) override;

    AudioHandle streamCreateFile(const char* path, unsigned flags) override;
    bool streamFree(AudioHandle stream) override;
    uint64_t streamGetFilePosition(AudioHandle stream, unsigned mode) override;

    bool set3DPosition(const AudioVector* position, const AudioVector* velocity, const AudioVector* front,
                       const AudioVector* top) override;
    void apply3D() override;

private:
    static void pullFromDevice(void* self, float* stereo, size_t frames, double queuedSeconds);

    // All of these expect mutex_ to be held.
    void pull(float* stereo, size_t frames);
    void renderBlock(size_t frames);
    void dropRenderedAhead() { rendered_ = played_; }
    // The output frame being heard now.
    uint64_t heardFrame();
    AudioHandle newHandle(uint32_t kind);
    SampleChannel* sampleOwning(AudioHandle voice);
    const FrameHistory* historyOf(AudioHandle channel);
    void releaseAll();

    const Output output_;
    std::unique_ptr<AudioOutput> device_;

    std::mutex mutex_;
    bool initialised_ = false;
    bool running_ = false;
    int rate_ = 0;
    float volume_ = 1.0f;
    uint32_t musicVolume_ = AUDIO_MUSIC_VOLUME_MAX;
    uint32_t nextSerial_ = 1;

    std::map<AudioHandle, std::unique_ptr<MusicChannel>> musics_;
    // The module being decoded for the next musicLoad, if any.
    std::unique_ptr<MusicPreparation> preparation_;
    std::map<AudioHandle, std::unique_ptr<FileStream>> streams_;
    std::map<AudioHandle, std::unique_ptr<SampleChannel>> samples_;
    Listener pendingListener_;
    Listener listener_;

    // Rendered frames not yet played: queue_[frame & (capacity - 1)].
    std::vector<float> queue_;
    uint64_t rendered_ = 0;
    uint64_t played_ = 0;
    PlaybackClock clock_;
    std::vector<float> block_;
    std::vector<float> window_;
    SpectrumAnalyzer analyzer_;

    std::chrono::steady_clock::duration renderTime_{};
    uint64_t framesSinceCpu_ = 0;
    float cpuPercent_ = 0;
};
