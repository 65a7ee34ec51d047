/*
 * Shared helpers for the data checks: generateInto makes a temporary folder, puts it on a static
 * list whose entries delete their folders when the process ends, and runs each generator into it
 * through the shell. readPicture loads a file through DevIL, which is set up once with the origin
 * at the upper left so that row 0 is the top, and copies it out as RGBA bytes. runCommand captures
 * a tool's combined output, and numberAfter reads a number out of that text.
 */
#include "generated_data.h"

#include <IL/il.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace data_check {

namespace {

// Holds one folder to remove on destruction; copying is deleted so that no second object removes
// the same folder, and an empty path removes nothing.
struct ScratchFolder {
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
    ~ScratchFolder() {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// Every folder made here goes when the process ends, whichever test made it.
std::vector<std::unique_ptr<ScratchFolder>>& scratchFolders() {
    // A function-local static, so its ScratchFolders, and with them the folders, are destroyed at
    // normal process exit.
    static std::vector<std::unique_ptr<ScratchFolder>> folders;
    return folders;
}

void initialiseDevil() {
    // The lambda runs once, on the first call, however many pictures are read.
    static const bool ready = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        return true;
    }();
    (void)ready;
}

}  // namespace

std::string generateInto(std::string& error) {
    // mkdtemp fills in the X's in place, so afterwards `pattern` holds the real folder path.
    char pattern[] = "/tmp/ostrel-data-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a scratch folder";
        return "";
    }
    // Registered before the generators run, so the folder is still removed when one of them fails.
    scratchFolders().push_back(std::make_unique<ScratchFolder>());
    scratchFolders().back()->path = pattern;
    const std::string folder = pattern;
    for (const char* program : {OSTREL_MAKE_PICTURES, OSTREL_MAKE_MODELS}) {
        // Quoting keeps paths with spaces as one argument, and 2>&1 puts error text into `output`
        // for the failure message.
        const std::string command = std::string("'") + program + "' '" + folder + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        if (pipe) {
            std::array<char, 256> chunk;
            while (fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
        }
        // A nonzero pclose result covers a nonzero exit status, death by a signal and pclose's own
        // failure.
        if (!pipe || pclose(pipe) != 0) {
            error = std::string(program) + " failed: " + output;
            return "";
        }
    }
    return folder;
}

std::string dataFile(const std::string& name) { return "data/" + name; }

double Picture::mean(int c, int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += at(x, y)[c];
    return sum / ((x1 - x0) * (y1 - y0));
}

Picture readPicture(const std::string& path) {
    initialiseDevil();
    Picture picture;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    if (ilLoadImage(path.c_str())) {
        picture.width = ilGetInteger(IL_IMAGE_WIDTH);
        picture.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
        // Read before the conversion, since the RGBA conversion would report alpha for every file.
        picture.hasAlpha = format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA;
        if (ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
            const ILubyte* data = ilGetData();
            // The buffer is width × height × 4 bytes, for example 262144 for 256 × 256, copied out
            // before the image is deleted.
            picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
            picture.loaded = true;
        }
    }
    ilDeleteImages(1, &image);
    return picture;
}

std::string runCommand(const std::string& command) {
    std::string output;
    // The pclose deleter closes the pipe on every return, and the command's exit status is
    // discarded.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 512> chunk;
    while (fgets(chunk.data(), chunk.size(), pipe.get())) output += chunk.data();
    return output;
}

long numberAfter(const std::string& text, const std::string& key) {
    const auto at = text.find(key);
    if (at == std::string::npos)
        return -1;
    try {
        // stol skips leading spaces, so "Nodes: 16" with key "Nodes:" gives 16; text with no
        // digits or an out-of-range value throws, giving -1. Only the first match of the key
        // counts.
        return std::stol(text.substr(at + key.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace data_check
