// An ffmpeg process running beside the capture, fed through its standard
// input by a writer thread of our own, so the encoder works in parallel with
// the rendering. Outputs with sound get the frames and their samples
// interleaved by time in one Matroska stream (matroska_stream.h): with a
// single pipe neither stream can hold the other up. Outputs without sound
// get the raw frames alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture_output.h"
#include "child_process.h"
#include "matroska_stream.h"

class EncoderProcess {
public:
    EncoderProcess() = default;
    ~EncoderProcess();
    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    // Runs ffmpeg with the shared options, the input for `format` (sound
    // too when withAudio) and then `outputOptions`: the output's filters,
    // codecs and path.
    bool start(const std::vector<std::string>& outputOptions, const MediaFormat& format, bool withAudio,
               std::string& error);
    bool started() const { return input_ != nullptr; }

    StreamWriter::Buffer videoBuffer();
    // One frame's pixels and, with sound, its interleaved 16-bit stereo
    // samples; false once ffmpeg no longer takes them.
    bool writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames);
    // How long the rendering waited for the encoder to take frames.
    double secondsWaited() const { return input_ ? input_->secondsWaited() : 0.0; }

    // Ends the input and waits for the encoder to finish its output.
    bool finish(std::string& error);
    // Ends the encoder at once; what it wrote is the caller's to remove.
    void kill();

private:
    ChildProcess process_;
    std::unique_ptr<StreamWriter> input_;
    std::optional<MatroskaStream> container_;
};
