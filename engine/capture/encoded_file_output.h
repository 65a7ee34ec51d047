// An output that one ffmpeg process encodes into a single file as the frames
// come (encoder_process.h). The file is written under a temporary name and
// takes its own name only when ffmpeg has finished it; a failed or abandoned
// capture leaves nothing. Subclasses say what ffmpeg makes of the frames.
#pragma once

#include "capture_output.h"
#include "encoder_process.h"
#include "pending_file.h"

class EncodedFileOutput : public CaptureOutput {
public:
    bool prepare(std::string& error) override { return file_.create(path_, error); }
    StreamWriter::Buffer videoBuffer() override { return encoder_.videoBuffer(); }
    bool finish(std::string& error) override;
    void discard() override;
    std::string destination() const override { return path_; }
    std::uint64_t size() const override { return size_; }
    double secondsWaited() const override { return encoder_.secondsWaited(); }

protected:
    // nothingCaptured: what finish() reports when no frame ever came.
    EncodedFileOutput(std::string path, const char* nothingCaptured)
        : path_(std::move(path)), nothingCaptured_(nothingCaptured) {}

    std::string path_;
    PendingFile file_;
    EncoderProcess encoder_;

private:
    const char* nothingCaptured_;
    std::uint64_t size_ = 0;
};
