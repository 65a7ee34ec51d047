// Shared by the data checks: the files in data/ (the build writes them there
// before it builds the checks), the generators run into scratch folders,
// pictures read back through DevIL, and external tools run as child
// processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data_check {

// The path of a file in data/ (tests run from the repository root).
std::string dataFile(const std::string& name);

// Runs the picture and model generators into a fresh folder, removed when the
// process ends, and returns its path, or "" (with the reason in `error`) when
// a generator failed.
std::string generateInto(std::string& error);

// A picture as DevIL reads it: row 0 at the top, converted to RGBA bytes.
struct Picture {
    bool loaded = false;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file's own format, before the conversion
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Mean of channel c (0 red .. 3 alpha) over a rectangle.
    double mean(int c, int x0, int y0, int x1, int y1) const;
};

Picture readPicture(const std::string& path);

// Standard output and error of a shell command.
std::string runCommand(const std::string& command);

// The number after `key` in a tool's report, or -1.
long numberAfter(const std::string& text, const std::string& key);

}  // namespace data_check
