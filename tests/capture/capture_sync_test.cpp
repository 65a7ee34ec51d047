// The capture's clock and audio path on a stand-in demo (standin_demo.cpp)
// that paints its music position into every frame and plays a song of known
// tempo whose order changes are sharp edges in the sound: the frame numbers
// at which the pictures change order, the sample numbers at which the sound
// does and the song's tempo must all agree within one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "capture_fixtures.h"
#include "frame_audio.h"
#include "standin_song.h"

using namespace capture_test;

namespace {

constexpr int RATE = 44100;
// A sample counts as loud at a tenth of the sine's amplitude.
constexpr int LOUD = 3000;

class StandIn : public ::testing::Test {
protected:
    StandIn() { itwriter::saveModule(standin_song::module(), song.file(standin_song::FILE_NAME)); }

    RunResult capture(std::vector<std::string> options, Environment extra = {}) {
        options.insert(options.begin(), STANDIN_PROGRAM);
        extra.insert(extra.begin(), {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        return run(options, extra, song.path());
    }

    TempDir song;
    TempDir out;
};

// The frames of a sequence, from frame 0 until the first missing number.
std::vector<Picture> readSequence(const std::string& directory) {
    std::vector<Picture> frames;
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", i);
        if (!std::filesystem::exists(directory + name)) {
            return frames;
        }
        frames.push_back(readPng(directory + name));
    }
}

int orderShown(const Picture& frame) { return (frame.at(0, 0)[0] + 20) / 40; }

// The frames presented, from the summary's "rendered N frames".
long framesRendered(const std::string& errors) {
    const std::size_t at = errors.find("rendered ");
    return at == std::string::npos ? -1 : std::atol(errors.c_str() + at + 9);
}

// Where the sound of order `order` begins: near `expected`, the first loud
// sample of an order that plays, or the sample after the last loud one of an
// order that is silent.
long orderEdge(const Wav& wav, int order, long expected, long radius) {
    const long from = std::max(0L, expected - radius);
    const long to = std::min(static_cast<long>(wav.frames()), expected + radius);
    long edge = -1;
    for (long i = from; i < to; ++i) {
        if (std::abs(wav.samples[static_cast<std::size_t>(2 * i)]) > LOUD) {
            if (order % 2 == 0) {
                return i;
            }
            edge = i + 1;
        }
    }
    return edge;
}

class StandInSync : public StandIn, public ::testing::WithParamInterface<int> {};

TEST_P(StandInSync, PicturesSoundAndTempoChangeOrderTogether) {
    const int fps = GetParam();
    const std::string frames = out.file("frames");
    const RunResult result = capture({"--png-sequence", "-o", frames, "--fps", std::to_string(fps)});
    ASSERT_EQ(result.status, 0) << result.errors;

    const std::vector<Picture> pictures = readSequence(frames);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(orderShown(pictures.back()), standin_song::ORDERS - 1) << "the demo ended by itself after the song";
    const Wav wav = readWav(frames + "/audio.wav");
    ASSERT_EQ(wav.rate, RATE);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frames(), FrameAudio::samplesBefore(pictures.size(), RATE, fps))
        << "each frame's share of samples, the fraction carried";

    const long frameSamples = RATE / fps;
    for (int order = 1; order < standin_song::ORDERS; ++order) {
        const long tempoSample = std::lround(order * standin_song::orderSeconds() * RATE);
        const long soundSample = orderEdge(wav, order, tempoSample, 2 * frameSamples);
        ASSERT_GE(soundSample, 0) << "no edge in the sound near order " << order;
        std::size_t pictureFrame = 0;
        while (pictureFrame < pictures.size() && orderShown(pictures[pictureFrame]) < order) {
            ++pictureFrame;
        }
        SCOPED_TRACE("order " + std::to_string(order) + " at " + std::to_string(fps) + " fps");
        EXPECT_LE(std::abs(soundSample - tempoSample), frameSamples) << "the sound follows the tempo";
        EXPECT_LE(std::abs(static_cast<double>(pictureFrame) - static_cast<double>(soundSample) * fps / RATE), 1.0)
            << "the pictures follow the sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, StandInSync, ::testing::Values(24, 60));

// Frames read through pixel buffers are taken a frame late, the last ones
// when the demo ends its GL context or when the range ends: the sequence
// must be the one read at once, every frame of it and nothing more.
TEST_F(StandIn, FramesReadLateAreTheFramesReadAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> range;
        long frames;  // -1: as many as the demo presents before it ends by itself
    };
    const Case cases[] = {{"the demo's own end", {}, -1}, {"a range", {"--start", "0.5", "--end", "1"}, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Picture>> sequences;
        std::vector<Wav> sounds;
        for (const char* buffers : {"0", "1"}) {
            const std::string frames = out.file(std::string("frames-") + buffers);
            std::vector<std::string> options = {"--png-sequence", "-o", frames, "--fps", "24"};
            options.insert(options.end(), c.range.begin(), c.range.end());
            const RunResult result = capture(options, {{"OSTREL_CAPTURE_PIXEL_BUFFERS", buffers}});
            ASSERT_EQ(result.status, 0) << result.errors;
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(frames)) {
                if (entry.path().extension() == ".png") {
                    files.push_back(entry.path().string());
                }
            }
            std::sort(files.begin(), files.end());
            std::vector<Picture> pictures;
            for (const std::string& file : files) {
                pictures.push_back(readPng(file));
            }
            const long expected = c.frames >= 0 ? c.frames : framesRendered(result.errors);
            EXPECT_EQ(static_cast<long>(pictures.size()), expected) << "with pixel buffers " << buffers;
            sequences.push_back(std::move(pictures));
            sounds.push_back(readWav(frames + "/audio.wav"));
            std::filesystem::remove_all(frames);
        }
        EXPECT_TRUE(sequences[0] == sequences[1]) << "the same pictures in the same order";
        EXPECT_EQ(sounds[0].samples, sounds[1].samples);
    }
}

TEST_F(StandIn, PicturesAreUprightAndTheSeedDecidesTheRandomDraws) {
    struct Case {
        const char* seed;
        const char* file;
    };
    const Case cases[] = {{"7", "a.png"}, {"7", "b.png"}, {"8", "c.png"}};
    for (const Case& c : cases) {
        const RunResult result = capture({"--frame", "0.5", "--seed", c.seed, "-o", out.file(c.file)});
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const Picture a = readPng(out.file("a.png"));
    ASSERT_EQ(a.width, standin_song::WIDTH);
    ASSERT_EQ(a.height, standin_song::HEIGHT);
    EXPECT_EQ(a.at(0, 0)[1] % 16, 0) << "the top row holds the music position";
    EXPECT_EQ(a.at(0, a.height - 1)[0], 255) << "the bottom row is the white half";
    EXPECT_TRUE(a == readPng(out.file("b.png"))) << "the same seed, the same picture";
    EXPECT_NE(a.at(0, 0)[2], readPng(out.file("c.png")).at(0, 0)[2]) << "another seed, other draws";
}

TEST_F(StandIn, AnErrorBoxOfTheDemoEndsTheCaptureWithoutOutput) {
    TempDir empty;  // no song to load
    const RunResult result = run({STANDIN_PROGRAM, "-o", out.file("out.mp4")},
                                 {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, empty.path());
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find("Can't load data..."), std::string::npos) << result.errors;
    EXPECT_TRUE(out.entries().empty()) << "left behind: " << out.entries().front();
}

}  // namespace
