// The capture program on the real demo, run from the repository root where
// data/ is: the same range captured twice gives the same pictures and the
// same sound, one frame asked for alone is that frame of the sequence, the MP4
// of a range has its length, frames and sound, and none of it needs a display
// or a sound device. And with data the demo cannot use or a song that ends
// early: no file, or the demo's own end.
#include <gtest/gtest.h>

#include <cmath>

#include "capture_fixtures.h"
#include "itwriter.h"

using namespace capture_test;

namespace {

constexpr int RATE = 44100;
const Environment NO_DISPLAY_NO_SOUND = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "no-such-driver"}};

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

// A data/ of links to the real files, one of which the test replaces.
class OwnData {
public:
    OwnData() {
        std::filesystem::create_directory(data());
        for (const auto& entry : std::filesystem::directory_iterator(DATA_DIRECTORY)) {
            std::filesystem::create_symlink(entry.path(), data() + "/" + entry.path().filename().string());
        }
    }
    const std::string& path() const { return folder_.path(); }
    std::string data() const { return folder_.file("data"); }
    // Removes data/NAME, for the test to write its own.
    std::string replace(const std::string& name) const {
        const std::string file = data() + "/" + name;
        std::filesystem::remove(file);
        return file;
    }

private:
    TempDir folder_;
};

TEST(DemoCapture, ATelevisionTheRoomCannotDrawEndsTheCaptureWithNoFile) {
    for (const char* nodes : {"13", "1"}) {
        SCOPED_TRACE(std::string(nodes) + " nodes");
        OwnData own;
        ASSERT_EQ(run({TELEVISION_NODES, nodes, own.replace("tv.3ds")}).status, 0);
        TempDir out;
        const RunResult result = run({CAPTURE_PROGRAM, "-o", out.file("out.mp4")}, NO_DISPLAY_NO_SOUND, own.path());
        EXPECT_EQ(result.status, 255) << result.errors;
        EXPECT_NE(result.errors.find("Can't load data..."), std::string::npos) << result.errors;
        EXPECT_TRUE(out.entries().empty()) << "left behind: " << out.entries().front();
    }
}

// The rates at both ends of the range, where the frames are largest against
// their sound (2.4 MB of picture to 184 samples) and smallest.
struct RateCase {
    int fps;
    double seconds;
};

class DemoCaptureRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(DemoCaptureRate, Mp4HasItsLength) {
    const RateCase c = GetParam();
    TempDir out;
    const std::string video = out.file("clip.mp4");
    const RunResult result =
        capture({"-o", video, "--fps", std::to_string(c.fps), "--end", std::to_string(c.seconds)}, NO_DISPLAY_NO_SOUND);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(probe(video, "v:0", "nb_read_frames"), std::to_string(std::lround(c.fps * c.seconds)));
    EXPECT_NEAR(std::stod("0" + probe(video, "v:0", "duration")), c.seconds, 1e-6);
    EXPECT_NEAR(std::stod("0" + probe(video, "a:0", "duration")), c.seconds, 1024.0 / RATE);
}

INSTANTIATE_TEST_SUITE_P(Ends, DemoCaptureRate, ::testing::Values(RateCase{240, 1.0}, RateCase{1, 2.0}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(info.param.fps) + "fps";
                         });

// One order of a few rows: the song ends long before the closing fade, and
// the demo ends a few seconds after it, so the capture ends too.
TEST(DemoCapture, ASongThatEndsEarlyEndsTheCaptureSoonAfter) {
    using namespace itwriter;
    Module song;
    song.name = "one order";
    song.channels = 1;
    song.speed = 3;
    song.tempo = 125;
    std::vector<int16_t> wave(64);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        wave[i] = static_cast<int16_t>(i < 32 ? 20000 : -20000);
    }
    song.samples.push_back(Sample::pcm16("square", wave, 8363 * 64));
    song.samples[0].loop = {LoopMode::Forward, 0, 64};
    Pattern pattern(16, 1);
    pattern.at(0, 0) = Cell::play(note(C, 5), 1, vol::set(64));
    song.patterns.push_back(pattern);
    song.orders.push_back(0);
    // 16 rows of 3 ticks at 125 BPM: 0.96 s.
    const double songSeconds = 16 * 3 * 2.5 / 125;

    OwnData own;
    saveModule(song, own.replace("velmora-mono.it"));
    TempDir out;
    const std::string video = out.file("short.mp4");
    const RunResult result = run({CAPTURE_PROGRAM, "--fps", "10", "-o", video}, NO_DISPLAY_NO_SOUND, own.path(), 120);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.errors.find("the music ended before the demo's closing fade"), std::string::npos) << result.errors;
    // The demo ends five seconds after the song, well before the capture's own bound.
    EXPECT_NEAR(std::stod("0" + probe(video, "v:0", "duration")), songSeconds + 5.0, 0.5);
}

}  // namespace
