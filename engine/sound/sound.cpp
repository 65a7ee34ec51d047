/*
 * Gives the engine audio by forwarding each method to audioLayer() with the module's handles and
 * flags. The constructor initialises the layer once and records the output rate and 3D mode in
 * statics that later loads and position queries read. loadMusic and loadStream set the music and
 * stream handles that the play, stop, position and spectrum calls use, so those calls act on
 * whatever was loaded last. Both spectrum calls fill the same static buffer.
 */
#include "sound/sound.h"

namespace {

// Added to every music and sample load; streams are created without it.
constexpr unsigned RAMPING = AUDIO_RAMP_SOFT;

// Maps a value count to the FFT whose half gives it: 256 values come from a 512-point FFT and 1024
// from 2048. Any other count, 512 included, takes the 1024-point FFT and so gets 512 values.
uint32_t spectrumRequest(unsigned count) {
    switch (count) {
    case 256: return AUDIO_DATA_FFT512;
    case 1024: return AUDIO_DATA_FFT2048;
    case 2048: return AUDIO_DATA_FFT4096;
    case 4096: return AUDIO_DATA_FFT8192;
    default: return AUDIO_DATA_FFT1024;
    }
}

AudioVector toAudio(const Vector3& v) {
    AudioVector a;
    a.x = v.x;
    a.y = v.y;
    a.z = v.z;
    return a;
}

}  // namespace

bool Sound::initialised = false;
bool Sound::enabled3D = false;
int Sound::outputRate = 0;
AudioHandle Sound::music = 0;
AudioHandle Sound::stream = 0;
float Sound::spectrum[Sound::SPECTRUM_CAPACITY] = {};

Sound::Sound(int frequency, bool with3D) {
    // A second instance would share the statics, so it is refused with int -1.
    if (initialised)
        throw -1;
    if (!audioLayer().init(-1, static_cast<unsigned>(frequency), with3D ? AUDIO_DEVICE_3D : 0))
        throw -1;
    // Recorded only after the layer accepts, so a failed construction leaves initialised false.
    enabled3D = with3D;
    outputRate = frequency;
    initialised = true;
}

Sound::~Sound() {
    audioLayer().free();
    // Cleared so that a new Sound can be constructed afterwards.
    initialised = false;
}

// ---- whole output ----

bool Sound::start() { return audioLayer().start(); }
bool Sound::stop() { return audioLayer().stop(); }
bool Sound::update(int length) { return audioLayer().update(static_cast<unsigned>(length)); }
float Sound::getCPU() { return audioLayer().getCPU(); }
float Sound::getVolume() { return audioLayer().getVolume(); }
bool Sound::setVolume(float volume) { return audioLayer().setVolume(volume); }

uint32_t Sound::getMusicVolume() { return audioLayer().getConfig(AUDIO_CONFIG_MUSIC_VOLUME); }

bool Sound::setMusicVolume(int volume) {
    return audioLayer().setConfig(AUDIO_CONFIG_MUSIC_VOLUME, static_cast<uint32_t>(volume));
}

// ---- music ----

void Sound::prepareMusic(const std::string& file) { audioLayer().musicPrepare(file.c_str()); }

void Sound::loadMusic(const std::string& file, bool loop, bool surround) {
    unsigned flags = RAMPING;
    if (surround)
        flags |= AUDIO_SURROUND;
    if (loop)
        flags |= AUDIO_LOOP;
    music = audioLayer().musicLoad(file.c_str(), flags);
    if (music == 0)
        throw -1;
}

bool Sound::playMusic() { return audioLayer().channelPlay(music, true); }
bool Sound::stopMusic() { return audioLayer().channelStop(music); }
bool Sound::freeMusic() { return audioLayer().musicFree(music); }

float* Sound::getMusicSpectrum(unsigned count) {
    audioLayer().channelGetData(music, spectrum, spectrumRequest(count));
    return spectrum;
}

unsigned Sound::getMusicOrder() {
    // The order is in the low 16 bits of the music-order position and the row in the next 16; e.g.
    // 0x00050003 is order 3, row 5.
    return static_cast<unsigned>(audioLayer().channelGetPosition(music, AUDIO_POS_MUSIC_ORDER) & 0xFFFF);
}

unsigned Sound::getMusicRow() {
    return static_cast<unsigned>((audioLayer().channelGetPosition(music, AUDIO_POS_MUSIC_ORDER) >> 16) & 0xFFFF);
}

double Sound::getMusicSeconds() {
    const uint64_t bytes = audioLayer().channelGetPosition(music, AUDIO_POS_BYTE);
    // All bits set is taken as a failed query and reported as 0 s; the rate check keeps the
    // division below away from zero.
    if (bytes == ~uint64_t(0) || outputRate <= 0)
        return 0;
    // Bytes over the frame size give whole frames, since integer division drops a partial one, and
    // frames over the rate give seconds: 44100 frames' worth of bytes at 44100 Hz is 1.0 s.
    return double(bytes / AUDIO_FRAME_BYTES) / outputRate;
}

bool Sound::hasMusicEnded() { return audioLayer().musicHasEnded(music); }

// ---- samples ----

AudioHandle Sound::loadSample(const std::string& file, bool loop, int maxPlaybacks) {
    unsigned flags = RAMPING;
    if (loop)
        flags |= AUDIO_LOOP;
    // Samples get 3D only when the Sound was created with it.
    if (enabled3D)
        flags |= AUDIO_SAMPLE_3D;
    // 0 is raised to 1 so that the sample has at least one playback.
    const unsigned max = maxPlaybacks == 0 ? 1 : static_cast<unsigned>(maxPlaybacks);
    return audioLayer().sampleLoad(file.c_str(), max, flags);
}

bool Sound::playSample(AudioHandle sample) {
    AudioLayer& layer = audioLayer();
    return layer.channelPlay(layer.sampleGetChannel(sample, false), false);
}

// The position belongs to the playback, so it is set on the channel about to
// play (a sample handle has no position of its own), and applied before the
// playback starts.
bool Sound::play3DSample(AudioHandle sample, const Vector3& position, const Vector3& orientation,
                         const Vector3& velocity) {
    AudioLayer& layer = audioLayer();
    const AudioHandle channel = layer.sampleGetChannel(sample, false);
    const AudioVector p = toAudio(position), o = toAudio(orientation), v = toAudio(velocity);
    layer.channelSet3DPosition(channel, &p, &o, &v);
    layer.apply3D();
    return layer.channelPlay(channel, false);
}

bool Sound::stopSample(AudioHandle sample) { return audioLayer().sampleStop(sample); }
bool Sound::freeSample(AudioHandle sample) { return audioLayer().sampleFree(sample); }

// ---- stream ----

bool Sound::loadStream(const std::string& file) {
    // Streams are always created looping, with no ramping flag.
    stream = audioLayer().streamCreateFile(file.c_str(), AUDIO_LOOP);
    return stream != 0;
}

bool Sound::playStream() { return audioLayer().channelPlay(stream, true); }
bool Sound::stopStream() { return audioLayer().channelStop(stream); }
bool Sound::freeStream() { return audioLayer().streamFree(stream); }

uint64_t Sound::getStreamPosition() { return audioLayer().streamGetFilePosition(stream, AUDIO_FILEPOS_CURRENT); }

float* Sound::getStreamSpectrum(unsigned count) {
    audioLayer().channelGetData(stream, spectrum, spectrumRequest(count));
    return spectrum;
}

// ---- 3D ----

// The layer takes the velocity before the front vector; the module keeps the
// front second, like the orientation of play3DSample. No top vector: the
// listener keeps the one it has.
bool Sound::setListener(const Vector3& position, const Vector3& front, const Vector3& velocity) {
    const AudioVector p = toAudio(position), f = toAudio(front), v = toAudio(velocity);
    return audioLayer().set3DPosition(&p, &v, &f, nullptr);
}

void Sound::apply3D() { audioLayer().apply3D(); }
