// Sound: the engine's access to audio - one music module, one file stream,
// any number of samples, the music's spectrum, order and row, and the global
// music volume. A thin module over the AudioLayer (audio_layer.h): each call
// is one or two layer calls whose results are passed back unchanged.
//
// All state is module-wide: only one Sound can be initialised at a time.
// Constructor failures throw int -1; loadMusic throws int -1 when the module
// cannot be loaded. Nothing else throws or is checked.
#pragma once

#include <cstdint>
#include <string>

#include "math/vector3.h"
#include "sound/audio_layer.h"

class Sound {
public:
    static constexpr unsigned SPECTRUM_CAPACITY = 4096;

    // Opens the default output device at `frequency` Hz.
    Sound(int frequency, bool with3D);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // ---- whole output ----
    bool start();
    bool stop();
    // Renders `length` milliseconds ahead into the playback buffer.
    bool update(int length);
    float getCPU();
    float getVolume();
    bool setVolume(float volume);
    // The global music volume, 0..10000; reads back as last set.
    uint32_t getMusicVolume();
    bool setMusicVolume(int volume);

    // ---- music ----
    // Lets the module's file be read and decoded on a thread of its own,
    // before any Sound exists if need be, while the program does other work;
    // a loadMusic of the same unchanged file then takes it ready-made.
    // Reports nothing: loadMusic reports any failure.
    static void prepareMusic(const std::string& file);
    void loadMusic(const std::string& file, bool loop, bool surround);
    // Always from the beginning.
    bool playMusic();
    bool stopMusic();
    bool freeMusic();
    // The magnitudes of an FFT of what the music plays now, in a buffer of
    // SPECTRUM_CAPACITY floats that the next spectrum call overwrites. count
    // 256, 1024, 2048 or 4096 gives that many values; any other count 512.
    float* getMusicSpectrum(unsigned count);
    unsigned getMusicOrder();
    unsigned getMusicRow();
    // Seconds of the music heard since it was last started, at the same
    // moment as the order and row: the fine position within a row.
    double getMusicSeconds();
    // The song has been heard to its end (never when loaded looping): from
    // here on the order and row stay where the song ended.
    bool hasMusicEnded();

    // ---- samples ----
    // 0 on failure. maxPlaybacks 0 means 1.
    AudioHandle loadSample(const std::string& file, bool loop, int maxPlaybacks);
    bool playSample(AudioHandle sample);
    bool play3DSample(AudioHandle sample, const Vector3& position, const Vector3& orientation, const Vector3& velocity);
    bool stopSample(AudioHandle sample);
    bool freeSample(AudioHandle sample);

    // ---- the file stream (WAV, FLAC, Ogg Vorbis; it loops) ----
    bool loadStream(const std::string& file);
    bool playStream();
    bool stopStream();
    bool freeStream();
    // Bytes of the file read so far.
    uint64_t getStreamPosition();
    float* getStreamSpectrum(unsigned count);

    // ---- 3D listener; takes effect at apply3D ----
    bool setListener(const Vector3& position, const Vector3& front, const Vector3& velocity);
    void apply3D();

private:
    static bool initialised;
    static bool enabled3D;
    static int outputRate;
    static AudioHandle music;
    static AudioHandle stream;
    static float spectrum[SPECTRUM_CAPACITY];
};
