// An output file that appears under its name only when it is complete: it is
// written under a hidden temporary name beside the target (same directory,
// so the final rename is atomic) and removed again unless committed. Creating
// the temporary file up front is also the check that the place is writable.
#pragma once

#include <string>

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // removes the temporary file unless committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the (empty) temporary file for `target`; false with the reason
    // in `error` when that is impossible.
    bool create(const std::string& target, std::string& error);
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& target() const { return target_; }

    // Moves the finished file to its name, replacing an older file there.
    bool commit(std::string& error);
    void discard();

private:
    std::string target_;
    std::string temporary_;
};
