// H.264 video and AAC sound in one MP4, encoded and muxed by ffmpeg as the
// frames come, so no temporary media is kept and the file is complete when
// ffmpeg exits.
#pragma once

#include "encoded_file_output.h"

class Mp4Output : public EncodedFileOutput {
public:
    explicit Mp4Output(std::string path) : EncodedFileOutput(std::move(path), "no frame was captured") {}

    bool begin(const MediaFormat& format, std::string& error) override;
    bool writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames) override {
        return encoder_.writeFrame(std::move(pixels), samples, frames);
    }
};
