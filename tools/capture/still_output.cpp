/*
 * Sends one frame to an ffmpeg PNG encoder that writes the pending file, and commits the file only
 * after ffmpeg succeeds. finish fails when begin never started the encoder. Each failure discards,
 * which kills the encoder and removes the temporary file. size_ stays 0 when stat fails.
 */
#include "still_output.h"

#include <sys/stat.h>

#include "ffmpeg_command.h"

bool StillOutput::begin(const MediaFormat& format, std::string& error) {
    std::vector<std::string> options;
    ffmpeg_command::addUpright(options);
    // The temporary name has no extension to go by: format and codec are named.
    options.insert(options.end(), {"-frames:v", "1", "-pix_fmt", "rgb24", "-c:v", "png", "-f", "image2", "-update", "1",
                                   file_.temporaryPath()});
    return encoder_.start(options, format, false, error);
}

bool StillOutput::finish(std::string& error) {
    if (!encoder_.started()) {
        error = "the demo ended before the frame asked for";
        discard();
        return false;
    }
    if (!encoder_.finish(error)) {
        discard();
        return false;
    }
    struct stat info {};
    if (stat(file_.temporaryPath().c_str(), &info) == 0) {
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    return file_.commit(error);
}

void StillOutput::discard() {
    encoder_.kill();
    file_.discard();
}
