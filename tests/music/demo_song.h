// The demo's music as the build writes it into data/, loaded at most once per
// test process (the analysis decodes the whole song): its bytes, libopenmpt's
// reading of it and its measurement through the engine's Sound module. Also
// the demo's timeline the song has to carry, and running the command-line
// tools the tests compare against.
#pragma once

#include <libopenmpt/libopenmpt.hpp>

#include <string>
#include <vector>

#include "music_analysis.h"

namespace demo_song {

constexpr const char* PATH = "data/velmora-mono.it";

// Orders as the demo's timeline uses them.
constexpr int ORDERS = 13;
constexpr int FIRST_ROOM_ORDER = 2;
constexpr int LIFT_ORDER = 7;
constexpr int LAST_ROOM_ORDER = 9;
constexpr int SKY_ORDER = 10;
constexpr int LAST_ORDER = 12;

const std::vector<char>& bytes();
openmpt::module& module();
const music_analysis::MusicReport& analysis();

struct CommandResult {
    int status = -1;     // the exit status, -1 when the command did not run or was killed
    std::string output;  // stdout and stderr together
};
CommandResult run(const std::string& command);

// The path a tool was found at when the build was configured; fails the
// calling test with the reason when it was not found.
std::string tool(const char* configuredPath, const char* name);

// A unique empty directory under /tmp, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<char> readFile(const std::string& path);

}  // namespace demo_song
