/*
 * Writes a capture as numbered PNG files made by ffmpeg, plus a separate sound file, all in one
 * directory. The calls run in order: prepare makes the directory and the pending sound file, begin
 * opens the sound and starts ffmpeg, writeFrame runs once per frame, and finish totals the sizes
 * and commits the sound. Any failure goes through discard, which removes everything made until
 * finish has succeeded.
 */
#include "png_sequence_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ffmpeg_command.h"

namespace {

// framePath must use this same pattern to find the files ffmpeg writes; frame 7 becomes
// frame-000007.png.
constexpr const char* FRAME_PATTERN = "frame-%06d.png";

std::uint64_t fileSize(const std::string& path) {
    struct stat info {};
    // A frame file that is missing counts as 0 bytes in the total.
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

PngSequenceOutput::~PngSequenceOutput() { discard(); }

std::string PngSequenceOutput::framePath(const std::string& directory, std::uint64_t frame) {
    char name[64];
    std::snprintf(name, sizeof name, FRAME_PATTERN, static_cast<int>(frame));
    return directory + "/" + name;
}

bool PngSequenceOutput::prepare(std::string& error) {
    // A directory that already exists is used as it is and not marked as made, so discard leaves
    // it in place.
    if (mkdir(directory_.c_str(), 0777) == 0) {
        madeDirectory_ = true;
    } else if (errno != EEXIST) {
        error = "cannot make the directory " + directory_ + ": " + std::strerror(errno);
        return false;
    }
    if (!soundFile_.create(directory_ + "/" + SOUND_FILE, error)) {
        discard();
        return false;
    }
    return true;
}

bool PngSequenceOutput::begin(const MediaFormat& format, std::string& error) {
    firstFrame_ = format.firstFrame;
    if (!sound_.open(soundFile_.writePath(), format.sampleRate, error)) {
        return false;
    }
    std::vector<std::string> options;
    ffmpeg_command::addUpright(options);
    // With -start_number, the i-th frame sent is numbered firstFrame_ + i; with firstFrame_ 100,
    // the third frame becomes frame-000102.png.
    options.insert(options.end(), {"-pix_fmt", "rgb24", "-c:v", "png", "-start_number", std::to_string(firstFrame_),
                                   "-f", "image2", directory_ + "/" + FRAME_PATTERN});
    return encoder_.start(options, format, false, error);
}

bool PngSequenceOutput::writeFrame(StreamWriter::Buffer&& pixels, const std::int16_t* samples, std::size_t frames) {
    // The count rises before the write, so discard also removes a frame that failed partway.
    ++framesSent_;
    // ffmpeg gets only the pixels; the samples go to the sound file, and they are skipped if the
    // frame write fails.
    return encoder_.writeFrame(std::move(pixels), nullptr, 0) && sound_.write(samples, frames);
}

bool PngSequenceOutput::finish(std::string& error) {
    if (!encoder_.started()) {
        error = "no frame was captured";
        discard();
        return false;
    }
    if (!encoder_.finish(error) || !sound_.close(error)) {
        discard();
        return false;
    }
    size_ = sound_.size();
    for (std::uint64_t i = 0; i < framesSent_; ++i) {
        size_ += fileSize(framePath(directory_, firstFrame_ + i));
    }
    if (!soundFile_.commit(error)) {
        discard();
        return false;
    }
    finished_ = true;
    return true;
}

void PngSequenceOutput::discard() {
    // After a successful finish, this call and the destructor leave the output alone.
    if (finished_) {
        return;
    }
    encoder_.kill();
    std::string ignored;
    sound_.close(ignored);
    soundFile_.discard();
    for (std::uint64_t i = 0; i < framesSent_; ++i) {
        unlink(framePath(directory_, firstFrame_ + i).c_str());
    }
    framesSent_ = 0;
    // rmdir removes only the directory made here, and only once it is empty.
    if (madeDirectory_) {
        rmdir(directory_.c_str());
        madeDirectory_ = false;
    }
}
