/*
 * Loads a sound file whole as stereo frames at the output rate and mixes its playbacks into a
 * shared buffer. load sizes the voice table once. takeVoice gives a slot a handle, and the play,
 * stop and position calls find the slot by that handle. render advances each sounding voice,
 * ending or looping it at the sample's end. 3D positions wait in pending and reach render only
 * after apply3D.
 */
#include "sound/sample_channel.h"

#include <algorithm>
#include <new>

#include "sound/resample.h"
#include "sound/sound_file.h"

namespace {

// Long enough to remove the click of a hard start or stop, short enough to
// keep the attack: about 1.5 ms at 44.1 kHz.
constexpr size_t RAMP_FRAMES = 64;
// Voices are allocated at load; an absurd count is refused rather than tried.
constexpr unsigned MAX_PLAYBACKS = 65535;
constexpr size_t READ_CHUNK_FRAMES = 4096;

// The whole file as stereo frames. Read up to its real end: the frame count
// in a header may claim far more than the file holds.
std::vector<float> readStereo(SoundFile& file) {
    std::vector<float> chunk(READ_CHUNK_FRAMES * static_cast<size_t>(file.channels()));
    std::vector<float> stereo;
    // The loop ends on the first read that returns 0, so the buffer grows by what the file really
    // gives.
    for (size_t got; (got = file.read(chunk.data(), READ_CHUNK_FRAMES)) > 0;) {
        const size_t at = stereo.size();
        stereo.resize(at + 2 * got);
        toStereo(chunk.data(), file.channels(), got, stereo.data() + at);
    }
    return stereo;
}

}  // namespace

std::unique_ptr<SampleChannel> SampleChannel::load(const std::string& path, unsigned maxPlaybacks, unsigned flags,
                                                   int outputRate) {
    if (maxPlaybacks == 0 || maxPlaybacks > MAX_PLAYBACKS)
        return nullptr;
    std::unique_ptr<SoundFile> file = SoundFile::open(path);
    if (!file)
        return nullptr;
    // A file too large for memory is a failed load, not the end of the process.
    try {
        std::unique_ptr<SampleChannel> s(new SampleChannel());
        s->frames_ = resampleStereo(readStereo(*file), file->rate(), outputRate);
        s->length_ = s->frames_.size() / 2;
        s->loop_ = flags & AUDIO_LOOP;
        s->spatial_ = flags & AUDIO_SAMPLE_3D;
        s->ramp_ = flags & AUDIO_RAMP_SOFT;
        s->voices_.resize(maxPlaybacks);
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int SampleChannel::findVoice(AudioHandle handle) const {
    // Handle 0 marks a never-used slot, so it never matches even though every unused slot holds 0.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (handle != 0 && voices_[i].handle == handle)
            return static_cast<int>(i);
    return -1;
}

AudioHandle SampleChannel::takeVoice(bool onlyNew, AudioHandle handle) {
    for (Voice& v : voices_) {
        // A never-used slot, or with reuse a finished one, is reset whole so that no position,
        // fade or emitter carries over.
        if (v.handle == 0 || (!onlyNew && !v.sounding)) {
            v = Voice();
            v.handle = handle;
            return handle;
        }
    }
    return 0;
}

bool SampleChannel::playVoice(AudioHandle handle, bool restart) {
    const int i = findVoice(handle);
    if (i < 0)
        return false;
    Voice& v = voices_[static_cast<size_t>(i)];
    // A voice that is already sounding and not past the end resumes where it is, unless a restart
    // is asked for.
    if (restart || !v.sounding || v.position >= length_)
        v.position = 0;
    v.sounding = true;
    v.stopping = false;
    // Restarts the fade-in, and cancels any fade-out in progress.
    v.rampFrame = 0;
    return true;
}

void SampleChannel::stopVoice(Voice& v) {
    if (!v.sounding)
        return;
    // With ramping, a stop starts a fade-out that render ends; a repeated stop does not restart
    // it.
    if (ramp_ && !v.stopping) {
        v.stopping = true;
        v.rampFrame = 0;
    } else if (!ramp_) {
        v.sounding = false;
    }
}

bool SampleChannel::stopVoice(AudioHandle handle) {
    const int i = findVoice(handle);
    if (i < 0)
        return false;
    stopVoice(voices_[static_cast<size_t>(i)]);
    return true;
}

void SampleChannel::stopAll() {
    for (Voice& v : voices_) stopVoice(v);
}

bool SampleChannel::setVoicePosition(AudioHandle handle, const AudioVector* position, const AudioVector* orientation,
                                     const AudioVector* velocity) {
    const int i = findVoice(handle);
    if (i < 0 || !spatial_)
        return false;
    Emitter& e = voices_[static_cast<size_t>(i)].pending;
    if (position)
        e.position = *position;
    if (orientation)
        e.orientation = *orientation;
    if (velocity)
        e.velocity = *velocity;
    return true;
}

void SampleChannel::apply3D() {
    for (Voice& v : voices_) v.applied = v.pending;
}

void SampleChannel::render(size_t count, const Listener& listener, float* mix) {
    for (Voice& v : voices_) {
        if (!v.sounding)
            continue;
        // The gain is fixed for the whole block, so 3D movement shows from one render call to the
        // next.
        const StereoGain gain = spatial_ ? spatialGain(listener, v.applied) : StereoGain{1, 1};
        for (size_t i = 0; i < count && v.sounding; ++i) {
            if (v.position >= length_) {
                // A zero-length sample stops even when looping, so the loop cannot spin on
                // position 0.
                if (!loop_ || length_ == 0) {
                    v.sounding = false;
                    break;
                }
                v.position = 0;
            }
            float fade = 1;
            if (ramp_ && v.rampFrame < RAMP_FRAMES) {
                // t runs from 0 to 63/64 over RAMP_FRAMES frames, rising on a start and falling on
                // a stop; e.g. frame 16 of a stop plays at 1 - 16/64 = 0.75.
                const float t = static_cast<float>(v.rampFrame++) / RAMP_FRAMES;
                fade = v.stopping ? 1 - t : t;
            } else if (v.stopping) {
                v.sounding = false;
                break;
            }
            mix[2 * i] += frames_[2 * v.position] * gain.left * fade;
            mix[2 * i + 1] += frames_[2 * v.position + 1] * gain.right * fade;
            ++v.position;
        }
    }
}
