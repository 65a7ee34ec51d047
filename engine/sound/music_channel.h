// MusicChannel: one tracker module decoded by libopenmpt, with what the layer
// reports about it: the order and row of the frame being played and the
// module's recent output for the spectrum.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/frame_history.h"

namespace openmpt {
class module;
}

class MusicChannel {
public:
    // nullptr when the path is not a regular file, or the file is
    // unreadable, not a module, or a truncated IT file. flags: AUDIO_LOOP, AUDIO_RAMP, AUDIO_RAMP_SOFT,
    // AUDIO_SURROUND. historyFrames: see FrameHistory. A decoder of the same
    // file made beforehand (decode, MusicPreparation) is taken as it is
    // instead of reading the file again.
    static std::unique_ptr<MusicChannel> load(const std::string& path, unsigned flags, size_t historyFrames,
                                              std::unique_ptr<openmpt::module> decoded = nullptr);
    // The file's decoder, before any setting; nullptr as for load. Safe on
    // any thread.
    static std::unique_ptr<openmpt::module> decode(const std::string& path);
    ~MusicChannel();

    bool playing() const { return playing_; }
    // Restarting rewinds to order 0, row 0 (libopenmpt restarts bit-identically).
    // Playback (and the reported position) restarts at output frame `now`.
    void play(bool restart, uint64_t now);
    void stop() { playing_ = false; }

    // Renders output frames first .. first + count - 1 (count <= scratch size)
    // scaled by gain, adds them to mix (interleaved stereo) and keeps their
    // mono mix. A stopped or finished module contributes silence.
    void render(uint64_t first, size_t count, int rate, float gain, float* mix);

    // MAKELONG(order, row) of the row that frame `played - 1` belongs to.
    uint32_t positionWord(uint64_t played) const;
    // Output frames of the song within the first `played` output frames
    // since it was last started; it stops growing where the song ended.
    uint64_t framesHeardBy(uint64_t played) const {
        const uint64_t end = std::min(played, endFrame_);
        return end > positionsFrom_ ? end - positionsFrom_ : 0;
    }
    // Whether the first `played` output frames reach past the song's last
    // decoded frame (or a decoder failure); a restart forgets the end.
    bool endedBy(uint64_t played) const { return played >= endFrame_; }
    const FrameHistory& history() const { return history_; }

private:
    MusicChannel(std::unique_ptr<openmpt::module> module, size_t historyFrames);
    // Frames first .. first + count - 1 report lastWord_.
    void notePosition(uint64_t first, size_t count);

    std::unique_ptr<openmpt::module> module_;
    bool playing_ = false;
    FrameHistory history_;
    // Position word of every frame still in the history window.
    std::vector<uint32_t> positions_;
    uint64_t positionMask_;
    uint64_t positionsFrom_ = 0;     // frames before this report the start, 0
    uint32_t lastWord_ = 0;          // of the last block the decoder filled
    uint64_t endFrame_ = NOT_ENDED;  // the first output frame after the song
    static constexpr uint64_t NOT_ENDED = ~uint64_t(0);
    std::vector<float> stereo_;
    std::vector<float> mono_;
};
