// The capture's command line: what it refuses, and that a refusal or an
// unwritable destination ends at once with status 2, a message that names the
// problem, and nothing written; a missing encoder likewise, with status 1.
#include <gtest/gtest.h>

#include <fstream>

#include "capture_fixtures.h"

using namespace capture_test;

namespace {

// The options follow the program name, and message need only appear somewhere in the error output.
struct Refusal {
    std::vector<std::string> options;
    std::string message;
};

class CaptureCommandLine : public ::testing::Test {
protected:
    // The options are joined into the trace, so a failure names the case that broke. A refusal
    // must exit with status 2.
    void expectRefused(const Refusal& refusal) {
        std::vector<std::string> arguments = {CAPTURE_PROGRAM};
        arguments.insert(arguments.end(), refusal.options.begin(), refusal.options.end());
        const RunResult result = run(arguments);
        std::string shown;
        for (const std::string& o : refusal.options) {
            shown += o + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.errors.find(refusal.message), std::string::npos) << result.errors;
    }

    // Every output path points into this directory, so an empty listing shows that nothing was
    // written.
    TempDir out;
};

TEST_F(CaptureCommandLine, BadOptionsAreRefusedWithTheirReason) {
    const std::string mp4 = out.file("out.mp4");
    const Refusal refusals[] = {
        {{"--fps", "0", "-o", mp4}, "--fps must be a whole number from 1 to 240"},
        {{"--fps", "29.97", "-o", mp4}, "--fps must be a whole number"},
        {{"--fps"}, "--fps needs a value"},
        {{"--start", "-1", "-o", mp4}, "--start must be a number of seconds"},
        {{"--end", "1:75", "-o", mp4}, "--end must be seconds or minutes:seconds"},
        {{"--end", "nan", "-o", mp4}, "--end must be a number of seconds"},
        {{"--start", "2", "--end", "2", "-o", mp4}, "--end must come at least one frame after --start"},
        {{"--frame", "1", "--start", "0", "-o", mp4}, "--frame cannot be combined with --start"},
        {{"--frame", "1", "--png-sequence", "-o", mp4}, "--frame cannot be combined with --png-sequence"},
        {{"--seed", "65536", "-o", mp4}, "--seed must be a whole number from 0 to 65535"},
        {{"--png-sequence=yes", "-o", mp4}, "--png-sequence takes no value"},
        {{"--output", ""}, "--output needs a path"},
        {{"--quality", "high", "-o", mp4}, "unknown option --quality"},
        {{"out.mp4"}, "unexpected argument \"out.mp4\""},
    };
    for (const Refusal& refusal : refusals) {
        expectRefused(refusal);
        // gtest builds the streamed message only on failure, so front() is reached only when
        // entries exist.
        EXPECT_TRUE(out.entries().empty()) << "left behind: " << out.entries().front();
    }
}

TEST_F(CaptureCommandLine, UnwritableDestinationsAreRefusedBeforeAnythingRuns) {
    const std::string notADirectory = out.file("plain-file");
    // The temporary stream closes at the end of the statement, so the plain file exists before any
    // run.
    std::ofstream(notADirectory) << "x";
    std::filesystem::create_directory(out.file("a-directory"));
    const Refusal refusals[] = {
        {{"-o", "/nonexistent-dir/out.mp4"}, "cannot write /nonexistent-dir/out.mp4"},
        {{"-o", notADirectory + "/out.mp4"}, "Not a directory"},
        {{"-o", out.file("a-directory")}, "it is a directory"},
        {{"--frame", "1", "-o", "/nonexistent-dir/still.png"}, "cannot write /nonexistent-dir/still.png"},
        {{"--png-sequence", "-o", notADirectory + "/frames"}, "cannot make the directory"},
    };
    for (const Refusal& refusal : refusals) {
        expectRefused(refusal);
        // Only the two entries made here may remain, and the directory given as output must stay
        // empty.
        EXPECT_EQ(out.entries(), (std::vector<std::string>{"a-directory", "plain-file"}));
        EXPECT_TRUE(std::filesystem::is_empty(out.file("a-directory")));
    }
}

TEST_F(CaptureCommandLine, WithoutFfmpegNothingRuns) {
    // PATH is the empty temporary directory, so no ffmpeg can be found. Its status is 1, not the 2
    // of a refusal.
    const RunResult result = run({CAPTURE_PROGRAM, "-o", out.file("out.mp4")}, {{"PATH", out.path()}});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("ffmpeg is not installed"), std::string::npos) << result.errors;
    EXPECT_TRUE(out.entries().empty());
}

TEST_F(CaptureCommandLine, HelpEndsAtOnceWithSuccess) {
    // --help ends the run with status 0 even with a valid option after it.
    const RunResult result = run({CAPTURE_PROGRAM, "--help", "--fps", "60"});
    EXPECT_EQ(result.status, 0);
    // rfind at position 0 checks that the error stream begins with the usage line.
    EXPECT_EQ(result.errors.rfind("Usage: tarvex-capture [options]", 0), 0u) << result.errors;
    EXPECT_TRUE(out.entries().empty());
}

}  // namespace
