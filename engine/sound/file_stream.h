// FileStream: a sound file decoded while it plays, resampled to the output
// rate, repeating from the start when it reaches its end if it loops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/frame_history.h"
#include "sound/sound_file.h"

class FileStream {
public:
    // nullptr when the file cannot be opened as a sound file. flags: AUDIO_LOOP.
    static std::unique_ptr<FileStream> open(const std::string& path, unsigned flags, int outputRate,
                                            size_t historyFrames);

    bool play(bool restart);
    void stop() { playing_ = false; }
    uint64_t bytePosition() const { return file_->bytePosition(); }

    // As MusicChannel::render, without a gain.
    void render(uint64_t first, size_t count, float* mix);
    const FrameHistory& history() const { return history_; }

private:
    FileStream(std::unique_ptr<SoundFile> file, unsigned flags, int outputRate, size_t historyFrames);
    // Decodes the next source frame into next_; false at the end of a
    // stream that does not loop.
    bool advanceSource();
    void rewind();

    std::unique_ptr<SoundFile> file_;
    bool loop_;
    bool playing_ = false;
    double step_;       // source frames per output frame
    double phase_ = 0;  // between current_ and next_
    float current_[2] = {0, 0};
    float next_[2] = {0, 0};
    bool primed_ = false;
    std::vector<float> decoded_;  // one chunk of source frames, file channels
    std::vector<float> stereo_;   // the same chunk as stereo
    size_t chunkFrames_ = 0;
    size_t chunkAt_ = 0;
    std::vector<float> mono_;
    FrameHistory history_;
};
