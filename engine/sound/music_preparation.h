// MusicPreparation: a module read and decoded on a thread of its own while the
// program does other work (at the demo's start, while the window and its
// OpenGL context are made), then taken ready-made by the load that follows.
// Building a decoder is most of a module's loading time: the first one in a
// process computes the resampler's tables.
//
// Keyed by the path and the file's identity (device, inode, size and time of
// the last change), so a file changed or replaced in between is read again by
// the load itself, which also reports any failure: a preparation never fails
// anything by itself.
#pragma once

#include <future>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace openmpt {
class module;
}

class MusicPreparation {
public:
    explicit MusicPreparation(const std::string& path);
    // Waits for the thread.
    ~MusicPreparation();
    MusicPreparation(const MusicPreparation&) = delete;
    MusicPreparation& operator=(const MusicPreparation&) = delete;

    // The decoder of `path`, when it is the path prepared and its file is
    // still the one that was read; otherwise null. Waits for the thread. Once.
    std::unique_ptr<openmpt::module> take(const std::string& path);

private:
    struct Decoded {
        std::unique_ptr<openmpt::module> module;
        struct stat file {};
    };

    std::string path_;
    std::future<Decoded> decoded_;
};
