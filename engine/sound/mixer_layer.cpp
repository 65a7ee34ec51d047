/*
 * Implements the audio layer by mixing every channel into one ring of stereo frames. renderBlock
 * sums music, streams and sample voices into block_ and copies the result into queue_ at
 * rendered_. pull copies frames from played_ to the output, scaled by volume_, and renders a block
 * whenever nothing is queued. Both counters are absolute output frame numbers, and rendered_ -
 * played_ is what waits in the queue. The device's thread enters through pullFromDevice and
 * anchors the playback clock; offline, advance calls pull. Files are loaded outside mutex_, and
 * initialised_ and the rate are checked again before the result is stored.
 */
#include "sound/mixer_layer.h"

#include <algorithm>
#include <cstring>

#include <libopenmpt/libopenmpt.hpp>

#include "sound/mixer_limits.h"

namespace {

// A handle keeps its kind in the top four bits and a serial in the low 28 bits, so serial 5 of a
// music handle is 0x10000005.
constexpr uint32_t KIND_MUSIC = 1u << 28;
constexpr uint32_t KIND_STREAM = 2u << 28;
constexpr uint32_t KIND_SAMPLE = 3u << 28;
constexpr uint32_t KIND_VOICE = 4u << 28;
constexpr uint32_t SERIAL_MASK = (1u << 28) - 1;

constexpr uint64_t NO_POSITION = ~uint64_t(0);
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 192000;
// Masking maps an absolute frame number into the ring, which works only when MIXER_QUEUE_FRAMES is
// a power of two.
constexpr size_t QUEUE_MASK = MIXER_QUEUE_FRAMES - 1;

uint32_t kindOf(AudioHandle h) { return h & ~SERIAL_MASK; }

template <typename Map>
auto* find(Map& map, AudioHandle h) {
    auto it = map.find(h);
    return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

MixerLayer::MixerLayer(Output output)
    : output_(output),
      queue_(2 * MIXER_QUEUE_FRAMES),
      block_(2 * MIXER_BLOCK_FRAMES),
      window_(SpectrumAnalyzer::MAX_SIZE) {}

MixerLayer::~MixerLayer() { free(); }

// ---- output ----

bool MixerLayer::init(int device, unsigned frequency, unsigned) {
    const int rate = static_cast<int>(frequency);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the default device, -1, is accepted. The flags are ignored, and a second init fails
        // until free is called.
        if (initialised_ || device != -1 || rate < MIN_RATE || rate > MAX_RATE)
            return false;
        rate_ = rate;
        rendered_ = played_ = 0;
        // Latency is treated as unmeasured until a device says otherwise.
        clock_.reset(rate, false);
        listener_ = pendingListener_ = Listener();
        cpuPercent_ = 0;
        renderTime_ = {};
        framesSinceCpu_ = 0;
        running_ = true;
        initialised_ = true;
    }
    // The device's callback takes the mutex, so the device is opened and
    // closed without holding it.
    if (output_ == Output::Device && !(device_ = openDefaultOutput(rate, pullFromDevice, this))) {
        std::lock_guard<std::mutex> lock(mutex_);
        initialised_ = false;
        running_ = false;
        rate_ = 0;
        return false;
    }
    if (device_) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The opened device is already running, so its callback may be using clock_; the reset
        // therefore takes the lock.
        clock_.reset(rate, device_->measuresLatency());
    }
    return true;
}

bool MixerLayer::free() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_)
            return false;
    }
    // close waits for a running pull, and pull takes mutex_, so holding the mutex here could
    // deadlock. Closing first means no pull runs while the channels are destroyed.
    if (device_) {
        device_->close();
        device_.reset();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    releaseAll();
    initialised_ = false;
    running_ = false;
    rate_ = 0;
    return true;
}

void MixerLayer::releaseAll() {
    musics_.clear();
    streams_.clear();
    samples_.clear();
}

bool MixerLayer::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_)
            return false;
        // running_ only gates advance; with a device, pausing is what stops pulls.
        running_ = true;
    }
    if (device_)
        device_->pause(false);
    return true;
}

bool MixerLayer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_)
            return false;
        running_ = false;
    }
    if (device_)
        device_->pause(true);
    return true;
}

bool MixerLayer::update(unsigned milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_)
        return false;
    // Renders until that much audio waits in the queue, never more than the queue holds, so frames
    // not yet played are never overwritten. For example, 100 ms at 48000 Hz is 4800 frames,
    // rendered in blocks of at most MIXER_BLOCK_FRAMES.
    const uint64_t wanted = std::min<uint64_t>(uint64_t(milliseconds) * uint64_t(rate_) / 1000, MIXER_QUEUE_FRAMES);
    while (rendered_ - played_ < wanted)
        renderBlock(std::min<uint64_t>(MIXER_BLOCK_FRAMES, wanted - (rendered_ - played_)));
    return true;
}

float MixerLayer::getCPU() {
    std::lock_guard<std::mutex> lock(mutex_);
    return cpuPercent_;
}

float MixerLayer::getVolume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialised_ ? volume_ : -1.0f;
}

bool MixerLayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The negated test also rejects NaN.
    if (!initialised_ || !(volume >= 0.0f && volume <= 1.0f))
        return false;
    volume_ = volume;
    return true;
}

uint32_t MixerLayer::getConfig(unsigned option) {
    std::lock_guard<std::mutex> lock(mutex_);
    return option == AUDIO_CONFIG_MUSIC_VOLUME ? musicVolume_ : 0xFFFFFFFFu;
}

bool MixerLayer::setConfig(unsigned option, uint32_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (option != AUDIO_CONFIG_MUSIC_VOLUME || value > AUDIO_MUSIC_VOLUME_MAX)
        return false;
    musicVolume_ = value;
    return true;
}

int MixerLayer::outputRate() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rate_;
}

size_t MixerLayer::advance(size_t frames, float* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (output_ != Output::Offline || !initialised_)
        return 0;
    // While stopped, played_ does not move, so positions and spectra hold still.
    if (!running_) {
        if (out)
            std::fill(out, out + 2 * frames, 0.0f);
        return frames;
    }
    if (out) {
        pull(out, frames);
        return frames;
    }
    // No destination: the frames are played into a scratch block and dropped.
    float scratch[2 * MIXER_BLOCK_FRAMES];
    // Frames are pulled in pieces no larger than the stack block, so nothing is allocated.
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, MIXER_BLOCK_FRAMES);
        pull(scratch, n);
        done += n;
    }
    return frames;
}

// ---- rendering ----

void MixerLayer::pullFromDevice(void* self, float* stereo, size_t frames, double queuedSeconds) {
    // The time is taken before waiting for the lock, so the anchor reflects when the output asked.
    const auto now = std::chrono::steady_clock::now();
    auto* layer = static_cast<MixerLayer*>(self);
    std::lock_guard<std::mutex> lock(layer->mutex_);
    const double first = double(layer->played_);
    layer->pull(stereo, frames);
    // played_ before the pull is the first frame handed over, and it is heard queuedSeconds from
    // now. The frame heard now is therefore that many frames earlier: 48000 with 0.05 s queued at
    // 48000 Hz anchors 45600.
    layer->clock_.anchor(first - queuedSeconds * layer->rate_, now);
}

uint64_t MixerLayer::heardFrame() {
    if (output_ == Output::Offline)
        return played_;
    // Never further back than the channels' histories reach.
    const uint64_t oldest = played_ > MIXER_LATENCY_FRAMES ? played_ - MIXER_LATENCY_FRAMES : 0;
    return std::max(clock_.read(played_, std::chrono::steady_clock::now()), oldest);
}

void MixerLayer::pull(float* stereo, size_t frames) {
    for (size_t done = 0; done < frames;) {
        // A block is rendered only when the queue is empty, and never larger than what is still
        // wanted.
        if (rendered_ == played_)
            renderBlock(std::min(frames - done, MIXER_BLOCK_FRAMES));
        // Up to the end of the queue's storage; the rest on the next turn.
        const size_t at = static_cast<size_t>(played_ & QUEUE_MASK);
        // For example, with at 16 frames before the end and 64 frames wanted, 16 frames are copied
        // now and 48 from the start of storage on the next turn.
        const size_t n = static_cast<size_t>(
            std::min<uint64_t>(std::min<uint64_t>(frames - done, rendered_ - played_), MIXER_QUEUE_FRAMES - at));
        const float* from = queue_.data() + 2 * at;
        float* to = stereo + 2 * done;
        // Volume is applied here rather than when rendering, so a change also reaches frames
        // already queued.
        for (size_t i = 0; i < 2 * n; ++i) to[i] = from[i] * volume_;
        played_ += n;
        done += n;
    }

    // The share of real time spent rendering, over half-second windows.
    framesSinceCpu_ += frames;
    // renderTime_ also counts blocks rendered by update. For example, 5 ms of rendering over 24000
    // frames at 48000 Hz gives 1%.
    if (framesSinceCpu_ >= static_cast<uint64_t>(rate_ / 2)) {
        const double audioSeconds = double(framesSinceCpu_) / rate_;
        cpuPercent_ = static_cast<float>(100.0 * std::chrono::duration<double>(renderTime_).count() / audioSeconds);
        renderTime_ = {};
        framesSinceCpu_ = 0;
    }
}

void MixerLayer::renderBlock(size_t frames) {
    const auto began = std::chrono::steady_clock::now();
    // Channels add into block_, so it must start from silence.
    std::fill(block_.begin(), block_.begin() + 2 * frames, 0.0f);
    // Only the music channels are given musicVolume_.
    const float musicGain = float(musicVolume_) / AUDIO_MUSIC_VOLUME_MAX;
    for (auto& [handle, music] : musics_) music->render(rendered_, frames, rate_, musicGain, block_.data());
    for (auto& [handle, stream] : streams_) stream->render(rendered_, frames, block_.data());
    for (auto& [handle, sample] : samples_) sample->render(frames, listener_, block_.data());

    // Callers keep rendered_ - played_ + frames within the queue: update caps its target, and pull
    // renders only into an empty queue.
    const size_t at = static_cast<size_t>(rendered_ & QUEUE_MASK);
    const size_t beforeWrap = std::min(frames, MIXER_QUEUE_FRAMES - at);
    std::copy_n(block_.begin(), 2 * beforeWrap, queue_.begin() + 2 * at);
    std::copy_n(block_.begin() + 2 * beforeWrap, 2 * (frames - beforeWrap), queue_.begin());
    rendered_ += frames;
    renderTime_ += std::chrono::steady_clock::now() - began;
}

// ---- handles ----

AudioHandle MixerLayer::newHandle(uint32_t kind) {
    // Serials run from 1 to SERIAL_MASK and then start again at 1.
    const uint32_t serial = nextSerial_++ & SERIAL_MASK;
    if (nextSerial_ > SERIAL_MASK)
        nextSerial_ = 1;
    return kind | serial;
}

// Voices have no map of their own, so each sample is asked in turn.
SampleChannel* MixerLayer::sampleOwning(AudioHandle voice) {
    if (kindOf(voice) != KIND_VOICE)
        return nullptr;
    for (auto& [handle, sample] : samples_)
        if (sample->owns(voice))
            return sample.get();
    return nullptr;
}

// Samples keep no history, so channelGetData has no spectrum for them.
const FrameHistory* MixerLayer::historyOf(AudioHandle channel) {
    if (MusicChannel* m = find(musics_, channel))
        return &m->history();
    if (FileStream* s = find(streams_, channel))
        return &s->history();
    return nullptr;
}

// ---- channels ----

bool MixerLayer::channelPlay(AudioHandle channel, bool restart) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (MusicChannel* m = find(musics_, channel)) {
        // Frames rendered with the old state are dropped and rendered again. The music is told
        // played_, the next frame the output will take.
        dropRenderedAhead();
        m->play(restart, played_);
        return true;
    }
    if (FileStream* s = find(streams_, channel)) {
        dropRenderedAhead();
        return s->play(restart);
    }
    if (SampleChannel* sample = sampleOwning(channel)) {
        dropRenderedAhead();
        return sample->playVoice(channel, restart);
    }
    return false;
}

bool MixerLayer::channelStop(AudioHandle channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (MusicChannel* m = find(musics_, channel)) {
        dropRenderedAhead();
        m->stop();
        return true;
    }
    if (FileStream* s = find(streams_, channel)) {
        dropRenderedAhead();
        s->stop();
        return true;
    }
    if (SampleChannel* sample = sampleOwning(channel)) {
        dropRenderedAhead();
        return sample->stopVoice(channel);
    }
    return false;
}

int MixerLayer::channelGetData(AudioHandle channel, float* buffer, uint32_t request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int size = SpectrumAnalyzer::sizeForRequest(request);
    const FrameHistory* history = historyOf(channel);
    if (size == 0 || !history || !buffer)
        return -1;
    history->read(heardFrame(), static_cast<size_t>(size), window_.data());
    analyzer_.analyze(window_.data(), size, buffer);
    return size / 2;
}

uint64_t MixerLayer::channelGetPosition(AudioHandle channel, unsigned mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* m = find(musics_, channel);
    if (!m)
        return NO_POSITION;
    // A byte position is the number of frames heard times AUDIO_FRAME_BYTES.
    if (mode == AUDIO_POS_BYTE)
        return m->framesHeardBy(heardFrame()) * AUDIO_FRAME_BYTES;
    if (mode == AUDIO_POS_MUSIC_ORDER)
        return m->positionWord(heardFrame());
    return NO_POSITION;
}

bool MixerLayer::channelSet3DPosition(AudioHandle channel, const AudioVector* position, const AudioVector* orientation,
                                      const AudioVector* velocity) {
    std::lock_guard<std::mutex> lock(mutex_);
    SampleChannel* sample = sampleOwning(channel);
    return sample && sample->setVoicePosition(channel, position, orientation, velocity);
}

// ---- music ----

AudioHandle MixerLayer::musicLoad(const char* path, unsigned flags) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_ || !path)
            return 0;
    }
    // Taken (and waited for) outside the mutex, which the audio thread needs.
    std::unique_ptr<MusicPreparation> preparation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The preparation is taken out of the member under the lock; take(path) then waits outside
        // it.
        preparation = std::move(preparation_);
    }
    std::unique_ptr<MusicChannel> music =
        MusicChannel::load(path, flags, MIXER_HISTORY_FRAMES, preparation ? preparation->take(path) : nullptr);
    // This lock is declared after preparation, so the preparation is destroyed after the mutex is
    // released. free may have run while the file loaded, which is why initialised_ is checked
    // again.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!music || !initialised_)
        return 0;
    const AudioHandle handle = newHandle(KIND_MUSIC);
    musics_.emplace(handle, std::move(music));
    return handle;
}

void MixerLayer::musicPrepare(const char* path) {
    if (!path)
        return;
    // Built outside the mutex. replaced is declared before the lock, so an earlier preparation is
    // destroyed only after the mutex is released.
    auto preparation = std::make_unique<MusicPreparation>(path);
    std::unique_ptr<MusicPreparation> replaced;
    std::lock_guard<std::mutex> lock(mutex_);
    replaced = std::move(preparation_);
    preparation_ = std::move(preparation);
}

bool MixerLayer::musicHasEnded(AudioHandle music) {
    std::lock_guard<std::mutex> lock(mutex_);
    const MusicChannel* m = find(musics_, music);
    return m && m->endedBy(heardFrame());
}

bool MixerLayer::musicFree(AudioHandle music) {
    // Declared before the lock, so the channel is destroyed after the mutex is released.
    std::unique_ptr<MusicChannel> released;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = musics_.find(music);
    if (it == musics_.end())
        return false;
    released = std::move(it->second);
    musics_.erase(it);
    return true;
}

// ---- samples ----

AudioHandle MixerLayer::sampleLoad(const char* path, unsigned maxPlaybacks, unsigned flags) {
    int rate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_ || !path)
            return 0;
        rate = rate_;
    }
    std::unique_ptr<SampleChannel> sample = SampleChannel::load(path, maxPlaybacks, flags, rate);
    std::lock_guard<std::mutex> lock(mutex_);
    // The sample was built for the rate read earlier. If free and init ran meanwhile at another
    // rate, it is discarded.
    if (!sample || !initialised_ || rate != rate_)
        return 0;
    const AudioHandle handle = newHandle(KIND_SAMPLE);
    samples_.emplace(handle, std::move(sample));
    return handle;
}

AudioHandle MixerLayer::sampleGetChannel(AudioHandle sample, bool onlyNew) {
    std::lock_guard<std::mutex> lock(mutex_);
    SampleChannel* s = find(samples_, sample);
    if (!s)
        return 0;
    // Each call draws a new serial for the voice handle, whatever takeVoice does with it.
    return s->takeVoice(onlyNew, newHandle(KIND_VOICE));
}

bool MixerLayer::sampleStop(AudioHandle sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    SampleChannel* s = find(samples_, sample);
    if (!s)
        return false;
    dropRenderedAhead();
    s->stopAll();
    return true;
}

bool MixerLayer::sampleFree(AudioHandle sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.erase(sample) == 1;
}

// ---- streams ----

AudioHandle MixerLayer::streamCreateFile(const char* path, unsigned flags) {
    int rate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_ || !path)
            return 0;
        rate = rate_;
    }
    std::unique_ptr<FileStream> stream = FileStream::open(path, flags, rate, MIXER_HISTORY_FRAMES);
    std::lock_guard<std::mutex> lock(mutex_);
    // As in sampleLoad, a stream resampled for an earlier rate is not kept.
    if (!stream || !initialised_ || rate != rate_)
        return 0;
    const AudioHandle handle = newHandle(KIND_STREAM);
    streams_.emplace(handle, std::move(stream));
    return handle;
}

bool MixerLayer::streamFree(AudioHandle stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.erase(stream) == 1;
}

uint64_t MixerLayer::streamGetFilePosition(AudioHandle stream, unsigned mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    FileStream* s = find(streams_, stream);
    // Only the current position is offered. It is the file's read position, which runs ahead of
    // what is heard by the chunks already read.
    if (!s || mode != AUDIO_FILEPOS_CURRENT)
        return NO_POSITION;
    return s->bytePosition();
}

// ---- 3D ----

bool MixerLayer::set3DPosition(const AudioVector* position, const AudioVector* velocity, const AudioVector* front,
                               const AudioVector* top) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_)
        return false;
    // A null vector leaves that part of the listener unchanged, and no change takes effect until
    // apply3D.
    if (position)
        pendingListener_.position = *position;
    if (velocity)
        pendingListener_.velocity = *velocity;
    if (front)
        pendingListener_.front = *front;
    if (top)
        pendingListener_.top = *top;
    return true;
}

void MixerLayer::apply3D() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The listener is copied and each sample applies its own settings under the same lock, so no
    // block is rendered between them.
    listener_ = pendingListener_;
    for (auto& [handle, sample] : samples_) sample->apply3D();
}
