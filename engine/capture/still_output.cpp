#include "still_output.h"

#include "ffmpeg_command.h"

bool StillOutput::begin(const MediaFormat& format, std::string& error) {
    std::vector<std::string> options;
    ffmpeg_command::addUpright(options);
    // The temporary name has no extension to go by: format and codec are named.
    options.insert(options.end(), {"-frames:v", "1", "-pix_fmt", "rgb24", "-c:v", "png", "-f", "image2", "-update", "1",
                                   ffmpeg_command::filePath(file_.writePath())});
    return encoder_.start(options, format, false, error);
}
