#include "sound/music_channel.h"

#include <algorithm>
#include <filesystem>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/whole_file.h"
#include "sound/audio_layer.h"
#include "sound/it_file_check.h"
#include "sound/mixer_limits.h"

namespace {

// libopenmpt's ramping strength: 0 off, -1 its default, up to 10 the softest.
int rampingFor(unsigned flags) {
    if (flags & AUDIO_RAMP_SOFT)
        return 10;
    if (flags & AUDIO_RAMP)
        return -1;
    return 0;
}

constexpr size_t POSITION_STEP = 32;

uint32_t positionWordOf(const openmpt::module& m) {
    return (static_cast<uint32_t>(m.get_current_order()) & 0xFFFF) |
           (static_cast<uint32_t>(m.get_current_row()) & 0xFFFF) << 16;
}

}  // namespace

std::unique_ptr<openmpt::module> MusicChannel::decode(const std::string& path) {
    // A pipe or device would block the open or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(path.c_str(), bytes) || !itFileIsComplete(bytes.data(), bytes.size()))
        return nullptr;
    try {
        return std::make_unique<openmpt::module>(bytes);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<MusicChannel> MusicChannel::load(const std::string& path, unsigned flags, size_t historyFrames,
                                                 std::unique_ptr<openmpt::module> decoded) {
    std::unique_ptr<openmpt::module> module = decoded ? std::move(decoded) : decode(path);
    if (!module)
        return nullptr;
    // Without "stop" the module would report order 0 again during a fade-out
    // tail, and the song would seem to have restarted.
    module->ctl_set_text("play.at_end", "stop");
    module->set_repeat_count((flags & AUDIO_LOOP) ? -1 : 0);
    module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, rampingFor(flags));
    // Surround widens the stereo image to the decoder's largest separation.
    module->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, (flags & AUDIO_SURROUND) ? 200 : 100);
    return std::unique_ptr<MusicChannel>(new MusicChannel(std::move(module), historyFrames));
}

MusicChannel::MusicChannel(std::unique_ptr<openmpt::module> module, size_t historyFrames)
    : module_(std::move(module)),
      history_(historyFrames),
      positions_(historyFrames, 0),
      positionMask_(historyFrames - 1),
      stereo_(2 * MIXER_BLOCK_FRAMES),
      mono_(MIXER_BLOCK_FRAMES) {}

MusicChannel::~MusicChannel() = default;

void MusicChannel::play(bool restart, uint64_t now) {
    if (restart) {
        module_->set_position_order_row(0, 0);
        positionsFrom_ = now;
        lastWord_ = 0;
        endFrame_ = NOT_ENDED;
    }
    playing_ = true;
}

void MusicChannel::render(uint64_t first, size_t count, int rate, float gain, float* mix) {
    // Decoded in short steps, each reporting the row of its last frame, so
    // that a new row is reported at most POSITION_STEP frames early.
    for (size_t done = 0; done < count;) {
        const size_t step = std::min(count - done, POSITION_STEP);
        size_t decoded = 0;
        if (playing_ && endFrame_ == NOT_ENDED) {
            // This runs on the audio thread, where an exception would end the
            // process: a decoder failure ends the song instead.
            try {
                decoded = module_->read_interleaved_stereo(rate, step, stereo_.data() + 2 * done);
            } catch (const std::exception&) {
                playing_ = false;
            }
            // The decoder fills every frame asked for until the song ends.
            if (decoded < step)
                endFrame_ = first + done + decoded;
        }
        // Once the song has ended the decoder reports order 0, row 0; the
        // song's last row is what stays reported.
        if (decoded == step)
            lastWord_ = positionWordOf(*module_);
        float* const out = stereo_.data() + 2 * done;
        for (size_t i = 0; i < 2 * decoded; ++i) out[i] *= gain;
        std::fill(out + 2 * decoded, out + 2 * step, 0.0f);
        notePosition(first + done, step);
        done += step;
    }
    for (size_t i = 0; i < count; ++i) {
        mix[2 * i] += stereo_[2 * i];
        mix[2 * i + 1] += stereo_[2 * i + 1];
        mono_[i] = 0.5f * (stereo_[2 * i] + stereo_[2 * i + 1]);
    }
    history_.write(first, mono_.data(), count);
}

void MusicChannel::notePosition(uint64_t first, size_t count) {
    // The window is a power of two longer than any block: at most one wrap.
    const size_t at = static_cast<size_t>(first & positionMask_);
    const size_t beforeWrap = std::min(count, positions_.size() - at);
    std::fill_n(positions_.begin() + at, beforeWrap, lastWord_);
    std::fill_n(positions_.begin(), count - beforeWrap, lastWord_);
}

uint32_t MusicChannel::positionWord(uint64_t played) const {
    if (played <= positionsFrom_)
        return 0;
    return positions_[(played - 1) & positionMask_];
}
