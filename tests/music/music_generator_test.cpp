// The generator: the music is made from source, the same bytes on every run,
// and the file in data/ is exactly what it writes.
#include <gtest/gtest.h>

#include <string>

#include "demo_song.h"

namespace {

using namespace demo_song;

// The file name the generator writes inside the directory it is given.
const std::string SONG_NAME = "velmora-mono.it";

TEST(MusicGenerator, TwoRunsWriteTheBytesTheDemoLoads) {
    // Two separate directories, so the second run cannot find and reuse the first run's file.
    TempDir first, second;
    for (const TempDir* dir : {&first, &second}) {
        const CommandResult made = run(std::string("'") + MAKE_MUSIC_EXECUTABLE + "' '" + dir->path() + "'");
        ASSERT_EQ(made.status, 0) << made.output;
    }
    const std::vector<char> one = readFile(first.path() + "/" + SONG_NAME);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == readFile(second.path() + "/" + SONG_NAME)) << "two runs wrote different files";
    // Comparing with bytes() ties the file in data/ to the generator's output, byte for byte.
    EXPECT_TRUE(one == bytes()) << PATH << " is not what the generator writes";
}

TEST(MusicGenerator, BadArgumentsGetAMessageAndAFailureStatus) {
    TempDir dir;
    const struct {
        const char* name;
        std::string arguments;
        int status;
        const char* message;
    } CASES[] = {
        {"no output directory", "", 2, "usage"},
        {"two output directories", "'" + dir.path() + "' '" + dir.path() + "'", 2, "usage"},
        {"missing output directory", "'" + dir.path() + "/missing'", 1, "missing"},
    };
    // Each case runs the generator with its own arguments and checks both the exit status and the
    // message: 2 for usage errors, 1 for a missing output directory.
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        const CommandResult made = run(std::string("'") + MAKE_MUSIC_EXECUTABLE + "' " + c.arguments);
        EXPECT_EQ(made.status, c.status) << made.output;
        EXPECT_NE(made.output.find(c.message), std::string::npos) << made.output;
    }
}

}  // namespace
