#include "encoder_process.h"

#include <fcntl.h>

#include "ffmpeg_command.h"

namespace {

// Frames waiting for the encoder, beside the pipe's megabyte: enough to
// even out the encoder's pace; each more costs a frame's memory (3 MB at
// 1024 x 768) and did not make the capture faster.
constexpr std::size_t QUEUE_FRAMES = 2;
// Larger pipes mean fewer wake-ups per frame of megabytes (best effort).
constexpr int PIPE_BYTES = 1 << 20;

}  // namespace

EncoderProcess::~EncoderProcess() { kill(); }

bool EncoderProcess::start(const std::vector<std::string>& outputOptions, const MediaFormat& format, bool withAudio,
                           std::string& error) {
    std::vector<std::string> command = ffmpeg_command::base();
    if (withAudio) {
        ffmpeg_command::addInterleavedInput(command, format);
    } else {
        ffmpeg_command::addVideoInput(command, format);
    }
    command.insert(command.end(), outputOptions.begin(), outputOptions.end());
    int pipe = -1;
    if (!process_.start(command, &pipe, error)) {
        return false;
    }
    fcntl(pipe, F_SETPIPE_SZ, PIPE_BYTES);
    const std::size_t frameBytes = static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height) * 4;
    input_ = std::make_unique<StreamWriter>(pipe, QUEUE_FRAMES * frameBytes, frameBytes);
    if (withAudio) {
        container_.emplace(format);
        if (!input_->push(container_->header())) {
            error = "ffmpeg did not take the stream's header";
            return false;
        }
    }
    return true;
}

StreamWriter::Buffer EncoderProcess::videoBuffer() { return input_ ? input_->spare() : StreamWriter::Buffer{}; }

bool EncoderProcess::writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames) {
    if (!input_) {
        return false;
    }
    if (container_) {
        // A few kilobytes: the frame's sound and the heads around it.
        StreamWriter::Buffer head;
        container_->frameStart(head, samples, frames, pixels.size());
        if (!input_->push(std::move(head))) {
            return false;
        }
    }
    return input_->push(std::move(pixels));
}

bool EncoderProcess::finish(std::string& error) {
    if (!input_) {
        error = "the encoder was not started";
        return false;
    }
    // The closed pipe is the end of the input for ffmpeg.
    const bool written = input_->close();
    if (!process_.wait(error)) {
        return false;
    }
    if (!written) {
        error = "ffmpeg stopped reading: " + input_->error();
        return false;
    }
    return true;
}

void EncoderProcess::kill() {
    // The encoder goes first: a writer blocked on its pipe then fails at once.
    process_.kill();
    if (input_) {
        input_->close();
    }
}
