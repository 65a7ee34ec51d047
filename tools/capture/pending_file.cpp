/*
 * Makes a hidden temporary file beside the target, then renames it onto the target or unlinks it.
 * create keeps only the path. commit clears temporary_, after which discard and the destructor do
 * nothing, and a failed rename discards the file.
 */
#include "pending_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// umask can only be read by setting it, so it is set to 0 and restored at once.
mode_t processUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

PendingFile::~PendingFile() { discard(); }

bool PendingFile::create(const std::string& target, std::string& error) {
    discard();
    const std::size_t slash = target.rfind('/');
    // For "out/a.png" the pattern becomes "out/.a.png.XXXXXX"; a bare name has an empty directory,
    // so the file goes in the working directory.
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        error = "cannot write " + target + ": not a file name";
        return false;
    }
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = "cannot write " + target + ": it is a directory";
        return false;
    }
    std::string pattern = directory + "." + name + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    // mkostemp makes the file private; the result is an ordinary file.
    fchmod(fd, 0666 & ~processUmask());
    close(fd);
    target_ = target;
    temporary_ = pattern;
    return true;
}

bool PendingFile::commit(std::string& error) {
    if (temporary_.empty()) {
        error = "nothing to commit";
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = "cannot write " + target_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void PendingFile::discard() {
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}
