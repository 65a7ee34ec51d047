// The capture program on the real demo, run from the repository root where
// data/ is: the same range captured twice gives the same pictures and the
// same sound, one frame asked for alone is that frame of the sequence, the MP4
// of a range has its length, frames and sound, and none of it needs a display
// or a sound device.
#include <gtest/gtest.h>

#include "capture_fixtures.h"

using namespace capture_test;

namespace {

constexpr int RATE = 44100;
const Environment NO_DISPLAY_NO_SOUND = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "no-such-driver"}};

// ffprobe's answer for one entry of one stream ("v:0", "a:0"); empty when
// there is no such stream.
std::string probe(const std::string& file, const std::string& stream, const std::string& entry) {
    const std::string command = std::string(FFPROBE_PROGRAM) + " -v error -count_frames -select_streams " + stream +
                                " -show_entries stream=" + entry + " -of default=noprint_wrappers=1:nokey=1 '" + file +
                                "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

RunResult capture(std::vector<std::string> options, const Environment& environment = {}) {
    options.insert(options.begin(), CAPTURE_PROGRAM);
    return run(options, environment);
}

TEST(DemoCapture, SameRangeTwiceGivesTheSamePicturesAndSound) {
    TempDir out;
    // Frames 15 to 29 at 30 fps: half a second, well into the opening.
    for (const char* name : {"first", "second"}) {
        const RunResult result =
            capture({"--png-sequence", "-o", out.file(name), "--fps", "30", "--start", "0.5", "--end", "1"});
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const RunResult still = capture({"--frame", "0.8", "--fps", "30", "-o", out.file("still.png")});
    ASSERT_EQ(still.status, 0) << still.errors;

    for (int frame = 15; frame < 30; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        const Picture first = readPng(out.file("first") + name);
        ASSERT_EQ(first.width, 1024) << name;
        ASSERT_EQ(first.height, 768) << name;
        EXPECT_TRUE(first == readPng(out.file("second") + name)) << name << " differs between the two captures";
    }
    EXPECT_FALSE(std::filesystem::exists(out.file("first") + "/frame-000014.png")) << "frames before the start";
    EXPECT_FALSE(std::filesystem::exists(out.file("first") + "/frame-000030.png")) << "frames from the end on";
    EXPECT_TRUE(readPng(out.file("still.png")) == readPng(out.file("first") + "/frame-000024.png"))
        << "0.8 s at 30 fps is frame 24";

    const Wav first = readWav(out.file("first") + "/audio.wav");
    const Wav second = readWav(out.file("second") + "/audio.wav");
    EXPECT_EQ(first.rate, RATE);
    EXPECT_EQ(first.bits, 16);
    EXPECT_EQ(first.frames(), static_cast<std::size_t>(RATE / 2)) << "half a second of sound";
    EXPECT_TRUE(first.samples == second.samples) << "the sound differs between the two captures";
    EXPECT_TRUE(std::any_of(first.samples.begin(), first.samples.end(), [](std::int16_t s) { return s != 0; }))
        << "the music plays";
}

TEST(DemoCapture, Mp4OfARangeHasItsLengthFramesAndSound) {
    TempDir out;
    const std::string video = out.file("range.mp4");
    const RunResult result = capture({"-o", video, "--fps", "30", "--start", "1", "--end", "2.5"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(out.entries(), std::vector<std::string>{"range.mp4"}) << "no temporary file is left";

    EXPECT_EQ(probe(video, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probe(video, "v:0", "width") + "x" + probe(video, "v:0", "height"), "1024x768");
    EXPECT_EQ(probe(video, "v:0", "nb_read_frames"), "45");
    EXPECT_NEAR(std::stod(probe(video, "v:0", "duration")), 1.5, 1e-6);
    EXPECT_EQ(probe(video, "a:0", "codec_name"), "aac");
    EXPECT_EQ(probe(video, "a:0", "sample_rate"), std::to_string(RATE));
    EXPECT_NEAR(std::stod(probe(video, "a:0", "duration")), 1.5, 0.03);
}

TEST(DemoCapture, NeedsNoDisplayNorSoundDevice) {
    struct Case {
        const char* name;
        Environment environment;
        const char* renderedOn;
    };
    Environment noEgl = NO_DISPLAY_NO_SOUND;
    // Without an EGL driver the offscreen video driver has no GL: a private
    // X server takes its place.
    noEgl.emplace_back("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json");
    const Case cases[] = {{"offscreen", NO_DISPLAY_NO_SOUND, "on offscreen"}, {"no EGL", noEgl, "on Xvfb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        const RunResult result = capture({"--frame", "0.25", "-o", out.file("still.png")}, c.environment);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_NE(result.errors.find(c.renderedOn), std::string::npos) << result.errors;
        EXPECT_EQ(readPng(out.file("still.png")).width, 1024);
    }
}

}  // namespace
