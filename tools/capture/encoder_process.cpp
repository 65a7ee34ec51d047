#include "encoder_process.h"

#include <fcntl.h>

#include <cstring>

#include "ffmpeg_command.h"

namespace {

// Frames waiting for the encoder; more would only cost memory.
constexpr std::size_t VIDEO_QUEUE_FRAMES = 3;
// The sound is small: its queue holds minutes, so it never holds up a frame.
constexpr std::size_t AUDIO_QUEUE_BYTES = 64u << 20;
// Larger pipes mean fewer wake-ups per frame of megabytes (best effort).
constexpr int PIPE_BYTES = 1 << 20;
constexpr int AUDIO_FD = 3;

}  // namespace

EncoderProcess::~EncoderProcess() { kill(); }

bool EncoderProcess::start(const std::vector<std::string>& outputOptions, const MediaFormat& format, bool withAudio,
                           std::string& error) {
    std::vector<std::string> command = ffmpeg_command::base();
    // ffmpeg opens its inputs in order, reading the first packet of each. The
    // sound goes first: a packet of it is a few frames' worth, which we make
    // while the video queue still has room; a frame of video, taken second,
    // then lets the rendering go on.
    if (withAudio) {
        ffmpeg_command::addAudioInput(command, format, AUDIO_FD);
    }
    ffmpeg_command::addVideoInput(command, format);
    command.insert(command.end(), outputOptions.begin(), outputOptions.end());
    std::vector<int> pipes;
    if (!process_.start(command, withAudio ? 2 : 1, pipes, error)) {
        return false;
    }
    fcntl(pipes[0], F_SETPIPE_SZ, PIPE_BYTES);
    const std::size_t frameBytes = static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height) * 4;
    video_ = std::make_unique<StreamWriter>(pipes[0], VIDEO_QUEUE_FRAMES * frameBytes);
    if (withAudio) {
        audio_ = std::make_unique<StreamWriter>(pipes[1], AUDIO_QUEUE_BYTES);
    }
    return true;
}

StreamWriter::Buffer EncoderProcess::videoBuffer() { return video_ ? video_->spare() : StreamWriter::Buffer{}; }

bool EncoderProcess::writeVideo(StreamWriter::Buffer&& pixels) { return video_ && video_->push(std::move(pixels)); }

bool EncoderProcess::writeAudio(const std::int16_t* samples, std::size_t frames) {
    if (!audio_) {
        return false;
    }
    StreamWriter::Buffer bytes = audio_->spare();
    bytes.resize(frames * 2 * sizeof(std::int16_t));
    std::memcpy(bytes.data(), samples, bytes.size());
    return audio_->push(std::move(bytes));
}

bool EncoderProcess::finish(std::string& error) {
    if (!video_) {
        error = "the encoder was not started";
        return false;
    }
    // Closed pipes are the end of the input for ffmpeg.
    const bool videoWritten = video_->close();
    const bool audioWritten = !audio_ || audio_->close();
    if (!process_.wait(error)) {
        return false;
    }
    if (!videoWritten || !audioWritten) {
        error = "ffmpeg stopped reading: " + (videoWritten ? audio_->error() : video_->error());
        return false;
    }
    return true;
}

void EncoderProcess::kill() {
    // The encoder goes first: a writer blocked on its pipe then fails at once.
    process_.kill();
    if (video_) {
        video_->close();
    }
    if (audio_) {
        audio_->close();
    }
}
