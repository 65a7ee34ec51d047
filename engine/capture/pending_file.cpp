#include "pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "emergency_cleanup.h"

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int MAX_LINKS = 40;

mode_t processUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The path that `path` leads to through symbolic links in its last part,
// whether that exists or not; nothing when the links go round in a loop.
std::optional<std::string> followLinks(std::string path) {
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
            return std::nullopt;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : directoryOf(path) + next;
    }
    return std::nullopt;
}

// Why a target of this kind is not written, or nothing when it may be.
const char* refusal(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a directory";
    }
    if (S_ISBLK(mode)) {
        return "it is a block device, which the capture does not write";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, which the capture does not write";
    }
    return nullptr;
}

}  // namespace

PendingFile::~PendingFile() { discard(); }

bool PendingFile::create(const std::string& target, std::string& error) {
    discard();
    inPlace_ = false;
    const std::size_t slash = target.rfind('/');
    if (target.substr(slash == std::string::npos ? 0 : slash + 1).empty()) {
        error = "cannot write " + target + ": not a file name";
        return false;
    }
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (const char* reason = refusal(existing.st_mode)) {
            error = "cannot write " + target + ": " + reason;
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            // A device or a FIFO: opened as it is, through any links.
            target_ = target;
            inPlace_ = true;
            return true;
        }
    } else if (errno != ENOENT) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    const std::optional<std::string> file = followLinks(target);
    if (!file) {
        error = "cannot write " + target + ": " + std::strerror(ELOOP);
        return false;
    }
    const std::size_t fileSlash = file->rfind('/');
    const std::string name = fileSlash == std::string::npos ? *file : file->substr(fileSlash + 1);
    std::string pattern = directoryOf(*file) + "." + name + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    cleanupSlot_ = emergency_cleanup::addFile(pattern);
    // mkostemp makes the file private; the result is an ordinary file.
    fchmod(fd, 0666 & ~processUmask());
    close(fd);
    target_ = *file;
    temporary_ = pattern;
    return true;
}

bool PendingFile::commit(std::string& error) {
    if (inPlace_) {
        return true;
    }
    if (temporary_.empty()) {
        error = "nothing to commit";
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = "cannot write " + target_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    emergency_cleanup::removeFile(cleanupSlot_);
    cleanupSlot_ = -1;
    temporary_.clear();
    return true;
}

void PendingFile::discard() {
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        emergency_cleanup::removeFile(cleanupSlot_);
        cleanupSlot_ = -1;
        temporary_.clear();
    }
}
