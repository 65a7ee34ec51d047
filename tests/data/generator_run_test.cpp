// The generators as programs: two runs write the same bytes (data/ is made
// from source on every machine and must not change from build to build), and
// bad arguments end with a message and a failure status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "generated_data.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact; a file that cannot be opened reads as an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare file names, not full paths, so that two different folders can be compared name for name.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Two separate scratch folders, so the second run cannot see or reuse what the first one wrote.
TEST(Generators, TwoRunsWriteTheSameFilesByteForByte) {
    std::string error;
    const std::string first = data_check::generateInto(error);
    ASSERT_FALSE(first.empty()) << error;
    const std::string second = data_check::generateInto(error);
    ASSERT_FALSE(second.empty()) << error;

    const std::set<std::string> names = namesIn(first);
    EXPECT_EQ(names, namesIn(second));
    // Sixteen pictures, six models and the models' texture maps.
    EXPECT_GE(names.size(), 22u);
    for (const std::string& name : names) {
        EXPECT_TRUE(contents(fs::path(first) / name) == contents(fs::path(second) / name)) << name << " differs";
    }
}

struct BadRun {
    const char* program;
    const char* arguments;
    int status;
    const char* message;
};

class GeneratorArgumentTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(GeneratorArgumentTest, FailsWithAMessage) {
    const BadRun& run = GetParam();
    // The arguments are deliberately unquoted, so the shell splits "/tmp nosuch.jpg" into a folder
    // and a picture name.
    const std::string command = std::string("'") + run.program + "' " + run.arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[256];
    while (fgets(chunk, sizeof chunk, pipe)) output += chunk;
    const int status = pclose(pipe);
    // Without a normal exit, for example after a signal, WEXITSTATUS means nothing, so the test
    // stops here.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), run.status) << output;
    EXPECT_NE(output.find(run.message), std::string::npos) << output;
}

// The table expects status 2 for usage or an unknown picture and status 1 for a folder that cannot
// be written.
INSTANTIATE_TEST_SUITE_P(Generators, GeneratorArgumentTest,
                         ::testing::Values(BadRun{OSTREL_MAKE_PICTURES, "", 2, "usage"},
                                           BadRun{OSTREL_MAKE_PICTURES, "/tmp nosuch.jpg", 2, "unknown picture"},
                                           BadRun{OSTREL_MAKE_PICTURES, "/nonexistent/folder face.jpg", 1,
                                                  "cannot write"},
                                           BadRun{OSTREL_MAKE_MODELS, "", 2, "usage"},
                                           BadRun{OSTREL_MAKE_MODELS, "/nonexistent/folder", 1, "cannot write"}));

}  // namespace
