// A whole file read into memory in one pass. Reading through a stream
// iterator grows the buffer step by step, copying it and touching fresh pages
// each time: several times slower for a file of a few megabytes, such as the
// music, whose start-up this is part of.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

// False (and `bytes` empty) when the file cannot be opened or a read fails.
// A file that is not regular (a pipe) or that grows while it is read is read
// to its end all the same.
inline bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
    }
    std::size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    if (length == bytes.size()) {
        constexpr std::size_t MORE = 1 << 16;
        do {
            bytes.resize(length + MORE);
            length += std::fread(bytes.data() + length, 1, MORE, file);
        } while (length == bytes.size());
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    bytes.resize(read ? length : 0);
    return read;
}

}  // namespace platform
