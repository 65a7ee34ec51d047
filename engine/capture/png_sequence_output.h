// Every frame as a numbered PNG (frame-000123.png is the demo's frame 123,
// counted from its start) plus the sound as audio.wav, in one directory,
// which is made if missing. The PNGs are encoded by ffmpeg in parallel with
// the rendering. A failed run removes the files it wrote, and the directory
// if it made it.
#pragma once

#include "capture_output.h"
#include "encoder_process.h"
#include "pending_file.h"
#include "wav_writer.h"

class PngSequenceOutput : public CaptureOutput {
public:
    static constexpr const char* SOUND_FILE = "audio.wav";

    explicit PngSequenceOutput(std::string directory) : directory_(std::move(directory)) {}
    ~PngSequenceOutput() override;

    // The path of frame `frame`'s picture in `directory`.
    static std::string framePath(const std::string& directory, std::uint64_t frame);

    bool prepare(std::string& error) override;
    bool begin(const MediaFormat& format, std::string& error) override;
    StreamWriter::Buffer videoBuffer() override { return encoder_.videoBuffer(); }
    bool writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames) override;
    bool finish(std::string& error) override;
    void discard() override;
    std::string destination() const override { return directory_ + "/"; }
    std::uint64_t size() const override { return size_; }
    double secondsWaited() const override { return encoder_.secondsWaited(); }

private:
    std::string directory_;
    bool madeDirectory_ = false;
    PendingFile soundFile_;
    WavWriter sound_;
    EncoderProcess encoder_;
    std::uint64_t firstFrame_ = 0;
    std::uint64_t framesSent_ = 0;
    std::uint64_t size_ = 0;
    bool finished_ = false;
};
