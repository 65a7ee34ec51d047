#include "ffmpeg_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace ffmpeg_command {

namespace {

// Packets each input may hold while ffmpeg works on the other.
constexpr const char* INPUT_QUEUE = "64";

// Raw inputs are fully described by their options: ffmpeg need not read
// ahead to learn what they hold. It opens its inputs one after the other and
// reads nothing else meanwhile, so a long look at one pipe would wait for
// data that we only make after the other pipe has taken its frame.
void addRawInputOptions(std::vector<std::string>& command) {
    command.insert(command.end(), {"-thread_queue_size", INPUT_QUEUE, "-probesize", "32", "-analyzeduration", "0"});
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

void addAudioInput(std::vector<std::string>& command, const MediaFormat& format, int fd) {
    addRawInputOptions(command);
    command.insert(command.end(), {"-f", "s16le", "-ar", std::to_string(format.sampleRate), "-ac", "2", "-i",
                                   "pipe:" + std::to_string(fd)});
}

void addUpright(std::vector<std::string>& command) { command.insert(command.end(), {"-vf", "vflip"}); }

}  // namespace ffmpeg_command
