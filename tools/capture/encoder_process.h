// An ffmpeg process running beside the capture: raw frames go to it on its
// standard input and, for outputs with sound, the PCM on a second pipe (its
// descriptor 3). Each pipe is fed by a writer thread of our own, so the
// encoder works in parallel with the rendering and the sound never waits
// behind a frame (nor a frame behind the sound).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture_output.h"
#include "child_process.h"

class EncoderProcess {
public:
    EncoderProcess() = default;
    ~EncoderProcess();
    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    // Runs ffmpeg with the shared options, the inputs for `format` (sound
    // too when withAudio) and then `outputOptions`: the output's filters,
    // codecs and path.
    bool start(const std::vector<std::string>& outputOptions, const MediaFormat& format, bool withAudio,
               std::string& error);
    bool started() const { return video_ != nullptr; }

    StreamWriter::Buffer videoBuffer();
    bool writeVideo(StreamWriter::Buffer&& pixels);
    bool writeAudio(const std::int16_t* samples, std::size_t frames);
    // How long the rendering waited for the encoder to take frames.
    double secondsWaited() const { return video_ ? video_->secondsWaited() : 0.0; }

    // Ends the input and waits for the encoder to finish its output.
    bool finish(std::string& error);
    // Ends the encoder at once; what it wrote is the caller's to remove.
    void kill();

private:
    ChildProcess process_;
    std::unique_ptr<StreamWriter> video_;
    std::unique_ptr<StreamWriter> audio_;
};
