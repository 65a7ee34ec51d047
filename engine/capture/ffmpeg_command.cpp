#include "ffmpeg_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace ffmpeg_command {

namespace {

// Raw inputs are fully described by their options: ffmpeg need not read
// ahead to learn what they hold before it starts encoding.
void addRawInputOptions(std::vector<std::string>& command) {
    command.insert(command.end(), {"-probesize", "32", "-analyzeduration", "0"});
}

}  // namespace

bool available() {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string directory = directories.substr(start, end - start);
        if (access(((directory.empty() ? "." : directory) + "/ffmpeg").c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::vector<std::string> base() {
    return {"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
}

void addVideoInput(std::vector<std::string>& command, const MediaFormat& format) {
    addRawInputOptions(command);
    command.insert(command.end(), {"-f", "rawvideo", "-pix_fmt", format.pixelFormat, "-video_size",
                                   std::to_string(format.width) + "x" + std::to_string(format.height), "-framerate",
                                   std::to_string(format.fps), "-i", "pipe:0"});
}

void addInterleavedInput(std::vector<std::string>& command, const MediaFormat& format) {
    // The pictures come at exactly the frame rate: their timestamps are
    // whole frames, as those of raw frames are, whatever the stream's unit.
    command.insert(command.end(), {"-f", "matroska", "-r", std::to_string(format.fps), "-i", "pipe:0"});
}

std::string filePath(const std::string& path) { return "file:" + path; }

void addUpright(std::vector<std::string>& command) { command.insert(command.end(), {"-vf", "vflip"}); }

}  // namespace ffmpeg_command
