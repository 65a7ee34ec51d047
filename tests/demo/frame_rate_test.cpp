// The same demo at any frame rate: the whole run on the capture's virtual
// clock and the offline player, at 24, 30, 60 and 144 frames per second, with
// every step of the frame but the drawing. The music's fade, the coins and
// the demo's own end must happen at the same moments whatever the rate, and
// at 60 fps every frame must be exactly one step, as every frame was before
// the steps followed time.
//
// Each rate runs in a child process of its own, with the demo loaded afresh
// as the capture loads it, so that no rate inherits another's rigid bodies.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "demo_world.h"
#include "frame_audio.h"
#include "passes.h"
#include "run.h"
#include "timeline.h"
#include "virtual_clock.h"

namespace {

// The moments compared: every sixth of a second, a moment that is a whole
// frame at every rate tried.
constexpr int SAMPLES_PER_SECOND = 6;
// Far past the demo's own end: a run that gets here has hung.
constexpr double LONGEST_RUN = 420.0;

struct Moment {
    std::uint32_t volume = 0;
    std::uint32_t order = 0;
    bool coinsMoving = false;
    std::array<Vector3, 3> coins;
};

struct Trace {
    int fps = 0;
    int fewestTicks = 0;
    int mostTicks = 0;
    double silentAt = -1.0;      // the first frame with the volume at 0
    double musicEndedAt = -1.0;  // the first frame after the song's own end
    double endedAt = -1.0;       // the last frame: the demo ended by itself
    // The loudest sample of each frame, 16-bit as the capture writes them.
    std::vector<int> framePeaks;
    std::vector<Moment> moments;  // at 0, 1/6 s, 2/6 s, ...
};

// The demo's frame (run.cpp) without drawing: the cube pass runs off-screen up
// to order 7 and in the room from order 7 on (twice at order 7), the closing
// scene from order 10.
void frameWithoutDrawing() {
    readClockAndMusic();
    fadeOutMusic();
    advanceTimeline();
    if (gCubeLayers >= 0) {
        if (gOrder <= 7) {
            stepCoins();
            advanceCube();
        }
        if (gOrder >= 7 && gOrder <= 9) {
            stepCoins();
            advanceCube();
        }
    }
    if (gOrder >= 10) {
        advanceClosingScene();
    }
}

Vector3 coinPosition(const Body* coin) { return coin->getPosition(); }

// The run as tarvex-capture makes it (runDemo, then a clock that moves one
// frame per frame and the music played one frame's share after each).
Trace runAt(int fps) {
    DemoWorld& world = DemoWorld::get();
    Trace trace;
    trace.fps = fps;
    trace.fewestTicks = 1 << 30;
    VirtualClock clock(fps, 7);
    FrameAudio audio(world.mixer, fps);
    auto setClocks = [&] {
        world.os.milliseconds = clock.milliseconds();
        world.os.counter = clock.counter() * world.os.frequency / VirtualClock::COUNTER_FREQUENCY;
    };
    setClocks();
    resetDemoState();
    gGraphics->setMatrixMode(MATRIX_MODELVIEW);
    startPlaying();

    const std::uint64_t framesPerSample = static_cast<std::uint64_t>(fps / SAMPLES_PER_SECOND);
    world.frame = [&] {
        frameWithoutDrawing();
        const std::uint64_t frame = clock.frame();
        const double now = static_cast<double>(frame) / fps;
        trace.fewestTicks = std::min(trace.fewestTicks, static_cast<int>(gTicks));
        trace.mostTicks = std::max(trace.mostTicks, static_cast<int>(gTicks));
        const std::uint32_t volume = gSound->getMusicVolume();
        if (volume == 0 && trace.silentAt < 0.0) {
            trace.silentAt = now;
        }
        if (gSound->hasMusicEnded() && trace.musicEndedAt < 0.0) {
            trace.musicEndedAt = now;
        }
        if (frame % framesPerSample == 0) {
            Moment m;
            m.volume = volume;
            m.order = gOrder;
            m.coinsMoving = gCubeLayers >= 0 && gOrder <= 9;
            m.coins = {coinPosition(gDollarBody1), coinPosition(gDollarBody2), coinPosition(gDollarBody3)};
            trace.moments.push_back(m);
        }
        int peak = 0;
        for (std::int16_t sample : audio.playFrame(frame)) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        trace.framePeaks.push_back(peak);
        trace.endedAt = now;
        clock.advance();
        setClocks();
        if (now > LONGEST_RUN) {
            gSystem->quit();
        }
    };
    gSystem->run();
    world.frame = nullptr;
    return trace;
}

void save(const Trace& t, const std::string& path) {
    std::ofstream out(path);
    out.precision(9);
    out << t.fps << ' ' << t.fewestTicks << ' ' << t.mostTicks << ' ' << t.silentAt << ' ' << t.musicEndedAt << ' '
        << t.endedAt << '\n'
        << t.framePeaks.size();
    for (int p : t.framePeaks) {
        out << ' ' << p;
    }
    out << '\n' << t.moments.size() << '\n';
    for (const Moment& m : t.moments) {
        out << m.volume << ' ' << m.order << ' ' << m.coinsMoving;
        for (const Vector3& c : m.coins) {
            out << ' ' << c.x << ' ' << c.y << ' ' << c.z;
        }
        out << '\n';
    }
}

bool load(const std::string& path, Trace& t) {
    std::ifstream in(path);
    std::size_t count = 0;
    in >> t.fps >> t.fewestTicks >> t.mostTicks >> t.silentAt >> t.musicEndedAt >> t.endedAt >> count;
    t.framePeaks.resize(count);
    for (int& p : t.framePeaks) {
        in >> p;
    }
    in >> count;
    t.moments.resize(count);
    for (Moment& m : t.moments) {
        in >> m.volume >> m.order >> m.coinsMoving;
        for (Vector3& c : m.coins) {
            in >> c.x >> c.y >> c.z;
        }
    }
    return static_cast<bool>(in);
}

// Every rate in a child of its own, all at once; the traces come back through
// files.
std::map<int, Trace> runAll(const std::vector<int>& rates) {
    char pattern[] = "/tmp/tarvex-rates-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    std::map<int, pid_t> children;
    for (int fps : rates) {
        const pid_t pid = fork();
        if (pid == 0) {
            save(runAt(fps), dir + "/" + std::to_string(fps));
            // Straight out: the demo's shutdown belongs to a whole process.
            std::_Exit(0);
        }
        children[fps] = pid;
    }
    std::map<int, Trace> traces;
    for (const auto& [fps, pid] : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        Trace t;
        const std::string path = dir + "/" + std::to_string(fps);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && load(path, t)) {
            traces[fps] = t;
        } else {
            ADD_FAILURE() << "the run at " << fps << " fps failed (status " << status << ")";
        }
        std::remove(path.c_str());
    }
    rmdir(dir.c_str());
    return traces;
}

double momentSeconds(std::size_t i) { return static_cast<double>(i) / SAMPLES_PER_SECOND; }

void expectOneStepPerFrameAtSixty(const Trace& sixty) {
    EXPECT_EQ(sixty.fewestTicks, 1) << "at 60 fps every frame is one step, as it was before steps followed time";
    EXPECT_EQ(sixty.mostTicks, 1) << "at 60 fps every frame is one step, as it was before steps followed time";
}

void expectTheSameFade(const Trace& t, const Trace& sixty) {
    EXPECT_GT(t.silentAt, 0.0) << "the music never reached silence";
    EXPECT_LT(t.silentAt, t.musicEndedAt) << "silent only at the song's own end";
    EXPECT_NEAR(t.silentAt, sixty.silentAt, 1.0 / t.fps + 1.0 / 60.0);
    // The fade starts at the first frame of order 11, up to one frame of
    // this rate after the order began, and that frame takes every step since
    // the frame before: one frame's steps either way, and one more for the
    // rounding of the steps.
    const double allowed = 8.0 * (std::ceil(60.0 / t.fps) + 1.0);
    const std::size_t n = std::min(t.moments.size(), sixty.moments.size());
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(static_cast<double>(t.moments[i].volume), static_cast<double>(sixty.moments[i].volume), allowed)
            << "at " << momentSeconds(i) << " s";
    }
}

// The coins fall from rest at the first frame of order 3. Until they first
// land (about 1.4 s later) they move smoothly, and at the same moments they
// must be at the same heights: apart by no more than they move while the
// slower rate shows one frame and the steps are rounded to one 1/60 s, at
// their speed after a second's fall (a force of 1 on a mass of 0.75 against a
// drag of 0.3 per second: 1.2 units per second). Counting frames, as before,
// they would be apart by 0.4 at 30 fps after that second. After landing, each
// contact depends on the exact sequence of steps and their paths part, so
// only staying inside the container (corners at sqrt(3)) is checked there.
void expectTheCoinsAtTheSamePlaces(const Trace& t, const Trace& sixty) {
    constexpr double FALL_SPEED = 1.2;
    const double allowed = FALL_SPEED * (1.0 / t.fps + 1.0 / 60.0);
    const std::size_t n = std::min(t.moments.size(), sixty.moments.size());
    std::size_t firstMoving = n;
    int compared = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Moment& m = t.moments[i];
        const Moment& r = sixty.moments[i];
        if (!m.coinsMoving || !r.coinsMoving) {
            continue;
        }
        firstMoving = std::min(firstMoving, i);
        for (std::size_t c = 0; c < 3; ++c) {
            ASSERT_LE(m.coins[c].length(), std::sqrt(3.0f))
                << "coin " << c << " out of the cube at " << momentSeconds(i) << " s";
            if (i - firstMoving <= static_cast<std::size_t>(SAMPLES_PER_SECOND)) {
                EXPECT_NEAR((m.coins[c] - r.coins[c]).length(), 0.0, allowed)
                    << "coin " << c << " at " << momentSeconds(i) << " s";
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 3 * (SAMPLES_PER_SECOND + 1)) << "the coins never fell";
}

void expectTheSameEnd(const Trace& t, const Trace& sixty) {
    EXPECT_NEAR(t.endedAt, sixty.endedAt, 2.0 / t.fps + 2.0 / 60.0);
}

// The sound as the capture writes it: nothing in the five seconds before the
// song's own end, which comes after the fade however slowly frames come.
void expectSilenceBeforeTheSongEnds(const Trace& t) {
    ASSERT_GT(t.musicEndedAt, 5.0);
    const auto endFrame = static_cast<std::size_t>(std::lround(t.musicEndedAt * t.fps));
    int loudest = 0;
    for (std::size_t f = endFrame - static_cast<std::size_t>(5 * t.fps); f < endFrame && f < t.framePeaks.size(); ++f) {
        loudest = std::max(loudest, t.framePeaks[f]);
    }
    EXPECT_EQ(loudest, 0);
    EXPECT_GT(*std::max_element(t.framePeaks.begin(), t.framePeaks.end()), 1000) << "and loud before";
}

// One run of the four rates feeds every check (a run is the whole demo).
TEST(AnyFrameRate, TheFadeTheCoinsAndTheEndFollowTimeNotFrames) {
    const std::map<int, Trace> traces = runAll({24, 30, 60, 144});
    ASSERT_EQ(traces.size(), 4u);
    const Trace& sixty = traces.at(60);
    expectOneStepPerFrameAtSixty(sixty);
    EXPECT_LT(sixty.endedAt, LONGEST_RUN) << "the demo did not end by itself";
    EXPECT_NEAR(demoLengthSeconds(), sixty.endedAt, 0.1) << "the length progress displays show";
    for (int fps : {24, 30, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        const Trace& t = traces.at(fps);
        expectTheSameFade(t, sixty);
        expectTheCoinsAtTheSamePlaces(t, sixty);
        expectTheSameEnd(t, sixty);
    }
    expectSilenceBeforeTheSongEnds(traces.at(24));
}

}  // namespace
