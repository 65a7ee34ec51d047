// H.264 video and AAC sound in one MP4, encoded and muxed by ffmpeg as the
// frames come (encoder_process.h), so no temporary media is kept and the
// file is complete when ffmpeg exits. It is written under a temporary name
// and takes its own name only then.
#pragma once

#include "capture_output.h"
#include "encoder_process.h"
#include "pending_file.h"

class Mp4Output : public CaptureOutput {
public:
    explicit Mp4Output(std::string path) : path_(std::move(path)) {}

    bool prepare(std::string& error) override { return file_.create(path_, error); }
    bool begin(const MediaFormat& format, std::string& error) override;
    StreamWriter::Buffer videoBuffer() override { return encoder_.videoBuffer(); }
    bool writeVideo(StreamWriter::Buffer&& pixels) override { return encoder_.writeVideo(std::move(pixels)); }
    bool writeAudio(const std::int16_t* samples, std::size_t frames) override {
        return encoder_.writeAudio(samples, frames);
    }
    bool finish(std::string& error) override;
    void discard() override;
    std::string destination() const override { return path_; }
    std::uint64_t size() const override { return size_; }
    double secondsWaited() const override { return encoder_.secondsWaited(); }

private:
    std::string path_;
    PendingFile file_;
    EncoderProcess encoder_;
    std::uint64_t size_ = 0;
};
