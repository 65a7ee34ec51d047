/*
 * Decodes one module on a std::async thread from construction, taking the file's stat before the
 * read and dropping the decoder if a second stat differs. take hands it over only for the same
 * path whose stat still matches, so a file changed in between yields null and the caller's own
 * load reads it again.
 */
#include "sound/music_preparation.h"

#include <libopenmpt/libopenmpt.hpp>

#include "sound/music_channel.h"

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

MusicPreparation::MusicPreparation(const std::string& path) : path_(path) {
    decoded_ = std::async(std::launch::async, [path] {
        Decoded result;
        struct stat after {};
        // Kept only when the file stayed the same while it was read.
        if (stat(path.c_str(), &result.file) == 0) {
            result.module = MusicChannel::decode(path);
            if (stat(path.c_str(), &after) != 0 || !sameFile(result.file, after)) {
                result.module.reset();
            }
        }
        return result;
    });
}

MusicPreparation::~MusicPreparation() {
    if (decoded_.valid()) {
        decoded_.wait();
    }
}

std::unique_ptr<openmpt::module> MusicPreparation::take(const std::string& path) {
    if (!decoded_.valid()) {
        return nullptr;
    }
    // get() consumes the future, so a second take finds it invalid and returns null.
    Decoded decoded = decoded_.get();
    struct stat now {};
    if (path != path_ || !decoded.module || stat(path.c_str(), &now) != 0 || !sameFile(decoded.file, now)) {
        return nullptr;
    }
    return std::move(decoded.module);
}
