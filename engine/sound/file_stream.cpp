/*
 * Plays a sound file by decoding it in chunks of CHUNK_FRAMES, turning each chunk into stereo, and
 * resampling it to the output rate. Each output frame is a linear blend of two neighbouring source
 * frames, current_ and next_. phase_ moves forward by step_ for each output frame, and every whole
 * step pulls the next source frame through advanceSource. render adds the result into the mix and
 * writes its mono average into history_ at the absolute output frame numbers it was given.
 */
#include "sound/file_stream.h"

#include "sound/audio_layer.h"
#include "sound/mixer_limits.h"
#include "sound/resample.h"

namespace {

constexpr size_t CHUNK_FRAMES = 1024;

}  // namespace

std::unique_ptr<FileStream> FileStream::open(const std::string& path, unsigned flags, int outputRate,
                                             size_t historyFrames) {
    std::unique_ptr<SoundFile> file = SoundFile::open(path);
    if (!file)
        return nullptr;
    return std::unique_ptr<FileStream>(new FileStream(std::move(file), flags, outputRate, historyFrames));
}

// step_ is the source rate over the output rate. A 22050 Hz file played at 44100 Hz gives 0.5, so
// each source frame spans two output frames.
FileStream::FileStream(std::unique_ptr<SoundFile> file, unsigned flags, int outputRate, size_t historyFrames)
    : file_(std::move(file)),
      loop_(flags & AUDIO_LOOP),
      step_(static_cast<double>(file_->rate()) / outputRate),
      decoded_(CHUNK_FRAMES * static_cast<size_t>(file_->channels())),
      stereo_(2 * CHUNK_FRAMES),
      mono_(MIXER_BLOCK_FRAMES),
      history_(historyFrames) {}

void FileStream::rewind() {
    file_->rewind();
    chunkFrames_ = chunkAt_ = 0;
    phase_ = 0;
    primed_ = false;
}

bool FileStream::play(bool restart) {
    if (restart)
        rewind();
    playing_ = true;
    return true;
}

bool FileStream::advanceSource() {
    if (chunkAt_ == chunkFrames_) {
        chunkFrames_ = file_->read(decoded_.data(), CHUNK_FRAMES);
        // Looping rewinds the file but keeps current_ and next_, so interpolation runs across the
        // seam. A file that still yields nothing after rewinding stops.
        if (chunkFrames_ == 0 && loop_ && file_->rewind())
            chunkFrames_ = file_->read(decoded_.data(), CHUNK_FRAMES);
        chunkAt_ = 0;
        if (chunkFrames_ == 0)
            return false;
        toStereo(decoded_.data(), file_->channels(), chunkFrames_, stereo_.data());
    }
    current_[0] = next_[0];
    current_[1] = next_[1];
    next_[0] = stereo_[2 * chunkAt_];
    next_[1] = stereo_[2 * chunkAt_ + 1];
    ++chunkAt_;
    return true;
}

void FileStream::render(uint64_t first, size_t count, float* mix) {
    for (size_t i = 0; i < count; ++i) {
        float left = 0, right = 0;
        if (playing_ && !primed_) {
            // Two source frames are needed before the first output frame.
            primed_ = advanceSource() && advanceSource();
            playing_ = primed_;
        }
        if (playing_) {
            const float t = static_cast<float>(phase_);
            left = current_[0] + (next_[0] - current_[0]) * t;
            right = current_[1] + (next_[1] - current_[1]) * t;
            phase_ += step_;
            // When step_ is above 1, as with 48000 over 44100, some output frames use up two
            // source frames, so this is a loop and not a single advance.
            while (playing_ && phase_ >= 1.0) {
                phase_ -= 1.0;
                playing_ = advanceSource();
            }
        }
        mix[2 * i] += left;
        mix[2 * i + 1] += right;
        mono_[i] = 0.5f * (left + right);
    }
    // Silent frames are written too, so the history stays aligned with absolute frame numbers
    // after the stream ends or is stopped.
    history_.write(first, mono_.data(), count);
}
