// The capture's arithmetic of time: which frames a command line keeps, what
// the virtual clock reads after n frames, and how many samples each frame
// plays. Fractions must be carried, never dropped or rounded twice.
#include <gtest/gtest.h>

#include <cmath>

#include "capture_options.h"
#include "frame_audio.h"
#include "progress_report.h"
#include "virtual_clock.h"

namespace {

// Each case parses its arguments and checks the kind, frame range and output path; the default
// rate is 60 fps, as 1:01.5 becomes 61.5 x 60 = 3690. A start inside a frame begins at the next
// one (0.01 s x 60 = 0.6 gives 1), yet 1.1 x 30, which is 33.000000000000004 in binary, must still
// give 33. A --frame floors instead (0.99 x 30 = 29.7 gives 29) and ends one frame later, so a
// still is a one-frame range.
TEST(CaptureOptions, TimesBecomeTheFramesOnScreenAtThem) {
    struct Case {
        std::vector<std::string> arguments;
        OutputKind kind;
        std::uint64_t first;
        std::optional<std::uint64_t> end;
        std::string output;
    };
    const Case cases[] = {
        {{}, OutputKind::Mp4, 0, std::nullopt, "tarvex.mp4"},
        // 1.1 s x 30 is 33.000000000000004 in binary: still frame 33.
        {{"--fps", "30", "--start", "1.1", "--end", "2"}, OutputKind::Mp4, 33, 60, "tarvex.mp4"},
        {{"--start=1:01.5", "--end=1:02", "-o", "x.mp4"}, OutputKind::Mp4, 3690, 3720, "x.mp4"},
        {{"--start", "0.01"}, OutputKind::Mp4, 1, std::nullopt, "tarvex.mp4"},
        {{"--png-sequence", "--fps", "24", "--end", "0.5"}, OutputKind::PngSequence, 0, 12, "tarvex-frames"},
        // The frame on screen at 0.99 s at 30 fps began at 0.9667 s.
        {{"--frame", "0.99", "--fps", "30"}, OutputKind::Still, 29, 30, "tarvex-frame.png"},
        {{"--frame", "1.1", "--fps", "30"}, OutputKind::Still, 33, 34, "tarvex-frame.png"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parseOptions(c.arguments);
        // ASSERT stops the test at the first refused parse, so its options are never compared.
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.kind, c.kind);
        EXPECT_EQ(parsed.options.firstFrame, c.first);
        EXPECT_EQ(parsed.options.endFrame, c.end);
        EXPECT_EQ(parsed.options.output, c.output);
    }
}

// The counter runs in nanoseconds from zero, while milliseconds adds the start and wraps as a
// 32-bit value. Both truncate: 1/60 s is 16 ms and 16'666'666 ns, and 10 frames at 7 fps are 1428
// ms. In the last case, 0xFFFFFFF0 + 20 wraps to 4.
TEST(VirtualClock, ReadsTheStartOfEachFrameWhateverTheRate) {
    struct Case {
        int fps;
        std::uint32_t startMs;
        std::uint64_t frames;
        std::uint32_t milliseconds;
        std::int64_t counter;
    };
    const Case cases[] = {
        {60, 0, 0, 0, 0},
        {60, 0, 1, 16, 16'666'666},
        {60, 0, 2, 33, 33'333'333},
        {60, 5, 3, 55, 50'000'000},
        {60, 0, 3600, 60'000, 60'000'000'000},
        {7, 0, 10, 1428, 1'428'571'428},
        // The millisecond counters wrap as the system's do.
        {50, 0xFFFFFFF0u, 1, 4, 20'000'000},
    };
    for (const Case& c : cases) {
        VirtualClock clock(c.fps, c.startMs);
        // Advancing one frame at a time shows whether truncation piles up: two frames at 60 fps
        // must read 33 ms, not 16 + 16 = 32.
        for (std::uint64_t i = 0; i < c.frames; ++i) {
            clock.advance();
        }
        EXPECT_EQ(clock.milliseconds(), c.milliseconds) << c.frames << " frames at " << c.fps;
        EXPECT_EQ(clock.counter(), c.counter) << c.frames << " frames at " << c.fps;
    }
}

// The samples of a frame are the difference of two cumulative counts from samplesBefore. Each
// frame must play the floor or the ceiling of 44100 / fps (24 fps: 1837 or 1838, 240 fps: 183 or
// 184). Three seconds must total exactly 132300, so no remainder is lost.
TEST(FrameAudio, EachSecondOfFramesPlaysExactlyASecondOfSamples) {
    for (int fps : {7, 24, 30, 60, 240}) {
        const double share = 44100.0 / fps;
        std::uint64_t total = 0;
        for (std::uint64_t frame = 0; frame < static_cast<std::uint64_t>(fps) * 3; ++frame) {
            const std::uint64_t n =
                FrameAudio::samplesBefore(frame + 1, 44100, fps) - FrameAudio::samplesBefore(frame, 44100, fps);
            EXPECT_TRUE(n == static_cast<std::uint64_t>(std::floor(share)) ||
                        n == static_cast<std::uint64_t>(std::ceil(share)))
                << "frame " << frame << " at " << fps << " fps plays " << n;
            total += n;
        }
        EXPECT_EQ(total, 3u * 44100) << fps << " fps";
    }
}

// 100 frames presented in 10 s: 10 fps, 0.40x real time at 25 fps.
TEST(ProgressReport, AWholeRunShowsTheDemosOwnEndAsItsTotalAndTheTimeLeft) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> end;
        std::optional<std::uint64_t> expected;
        std::string line;
    };
    // At 25 fps, 100 frames are 4 s of the demo, shown in 10 s: 0.40x. Against 200 frames the
    // 24-cell bar has 12 cells and 100 frames remain at 10 fps, so 10.0 s. An expected 400 gives 6
    // cells and 30.0 s, marked "about". Past an expected 50 the bar stops at 100% and 0.0 s.
    const Case cases[] = {
        {"an end asked for", 200, std::nullopt,
         "[############------------]  50%  100/200 frames  10.0 fps  0.40x real time  10.0 s left"},
        {"the demo's own end", std::nullopt, 400,
         "[######------------------]  25%  100/about 400 frames  10.0 fps  0.40x real time  about 30.0 s left"},
        {"an end asked for wins over the demo's", 200, 400,
         "[############------------]  50%  100/200 frames  10.0 fps  0.40x real time  10.0 s left"},
        {"past an expected end that was too early", std::nullopt, 50,
         "[########################] 100%  100/about 50 frames  10.0 fps  0.40x real time  about 0.0 s left"},
        {"no end known", std::nullopt, std::nullopt, "frame 100  4.0 s of the demo  10.0 fps  0.40x real time"},
    };
    for (const Case& c : cases) {
        ProgressReport report(25, 0, c.end, false);
        // expectEnd is called only when the case expects an end; a range end given to the
        // constructor still wins.
        if (c.expected) {
            report.expectEnd(*c.expected);
        }
        EXPECT_EQ(report.barLine(100, 10.0), c.line) << c.name;
    }
}

}  // namespace
