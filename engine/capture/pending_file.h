// An output file that appears under its name only when it is complete: it is
// written under a hidden temporary name beside the target (same directory,
// so the final rename is atomic) and removed again unless committed. Creating
// the temporary file up front is also the check that the place is writable.
//
// What is already at the target decides where the writing goes, and nothing
// but a regular file (or nothing) is ever replaced:
// - nothing, or a regular file: the temporary file, renamed over the target;
// - a symbolic link: the same for the file it leads to (followed through any
//   number of links, to a file that may not exist yet); the link stays;
// - a character device or a FIFO (/dev/null, a named pipe that a player
//   reads): the target itself, written in place, left as it is if the
//   capture fails;
// - a directory, a block device or a socket: refused.
#pragma once

#include <string>

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // removes the temporary file unless committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Prepares the writing of `target`; false with the reason in `error`
    // when it is refused or impossible.
    bool create(const std::string& target, std::string& error);
    // Where the writer writes: the temporary file, or the target in place.
    const std::string& writePath() const { return inPlace_ ? target_ : temporary_; }
    // True when the target is a device or a FIFO, written as it is.
    bool inPlace() const { return inPlace_; }
    const std::string& target() const { return target_; }

    // Moves the finished file to its name, replacing an older file there.
    bool commit(std::string& error);
    void discard();

private:
    std::string target_;
    std::string temporary_;
    bool inPlace_ = false;
    int cleanupSlot_ = -1;
};
