// One frame as a PNG (thumbnails, tests, bug reports); the sound is dropped.
#pragma once

#include "encoded_file_output.h"

class StillOutput : public EncodedFileOutput {
public:
    explicit StillOutput(std::string path)
        : EncodedFileOutput(std::move(path), "the demo ended before the frame asked for") {}

    bool begin(const MediaFormat& format, std::string& error) override;
    bool writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t*, std::size_t) override {
        return encoder_.writeFrame(std::move(pixels), nullptr, 0);
    }
};
