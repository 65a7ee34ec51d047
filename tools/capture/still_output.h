// One frame as a PNG (thumbnails, tests, bug reports); the sound is dropped.
// Written under a temporary name, renamed when complete.
#pragma once

#include "capture_output.h"
#include "encoder_process.h"
#include "pending_file.h"

class StillOutput : public CaptureOutput {
public:
    explicit StillOutput(std::string path) : path_(std::move(path)) {}

    bool prepare(std::string& error) override { return file_.create(path_, error); }
    bool begin(const MediaFormat& format, std::string& error) override;
    StreamWriter::Buffer videoBuffer() override { return encoder_.videoBuffer(); }
    bool writeVideo(StreamWriter::Buffer&& pixels) override { return encoder_.writeVideo(std::move(pixels)); }
    bool writeAudio(const std::int16_t*, std::size_t) override { return true; }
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
