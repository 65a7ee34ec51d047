/*
 * Builds each shared resource once per process through function-local statics: the song's bytes,
 * the libopenmpt module made from those bytes, and the full analysis, each on first use. The
 * module depends on bytes(), which reads PATH through readFile. The other helpers run a shell
 * command and collect its output and exit status, check a tool path set at configure time, and
 * give each test a temporary directory that removes itself.
 */
#include "demo_song.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace demo_song {

const std::vector<char>& bytes() {
    static const std::vector<char> file = readFile(PATH);
    return file;
}

openmpt::module& module() {
    static openmpt::module song(bytes());
    return song;
}

const music_analysis::MusicReport& analysis() {
    static const music_analysis::MusicReport report = music_analysis::analyseMusic(PATH);
    return report;
}

CommandResult run(const std::string& command) {
    CommandResult result;
    // Appending 2>&1 captures stderr in the same output as stdout.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> chunk;
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) result.output.append(chunk.data(), n);
    const int status = pclose(pipe);
    // The status stays -1 when pclose fails or the child ended by a signal instead of exiting.
    if (status != -1 && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

std::string tool(const char* configuredPath, const char* name) {
    const std::string path = configuredPath;
    // After a failure the path is still returned, so callers test for empty themselves and return
    // early.
    if (path.empty() || access(path.c_str(), X_OK) != 0)
        ADD_FAILURE() << name << " was not found when the build was configured (" << path
                      << "); install it (scripts/install-deps.sh) and configure again";
    return path;
}

TempDir::TempDir() {
    char pattern[] = "/tmp/tarvex-music-XXXXXX";
    if (mkdtemp(pattern))
        path_ = pattern;
    else
        ADD_FAILURE() << "cannot create a temporary directory";
}

TempDir::~TempDir() {
    if (!path_.empty())
        std::filesystem::remove_all(path_);
}

std::vector<char> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        ADD_FAILURE() << "cannot read " << path;
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace demo_song
