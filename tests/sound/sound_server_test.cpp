// The music through a real sound server: a private PulseAudio with a null
// sink, started by scripts/sound-server.sh for each test, SDL's default
// driver choice (no SDL_AUDIODRIVER), the engine's Sound on the real module
// player. Skipped when no server can be started here.
//
// The measurement's own error: click onsets are found by the same detector
// in the recording and in the offline render, to the frame (0.02 ms); the
// recorder's timestamps come from the server's stream clock, whose anchors
// stay within a fraction of a millisecond of their local median (the report
// says how far; the test bounds it at 0.5 ms); a read's time is taken just
// after it, and reads come every millisecond.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "sound/sound.h"
#include "sync_analysis.h"
#include "sync_probe.h"

namespace {

constexpr int RATE = 44100;
constexpr int SKIPPED = 77;

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-pulse-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const int status = std::system(("scripts/sound-server.sh start " + dir_ + "/server").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == SKIPPED)
            GTEST_SKIP() << "no PulseAudio server can be started here";
        ASSERT_EQ(status, 0) << "scripts/sound-server.sh start";
        started_ = true;
        setenv("PULSE_SERVER", ("unix:" + dir_ + "/server/native").c_str(), 1);
        setenv("OSTREL_SOUND_SERVER_DIR", (dir_ + "/server").c_str(), 1);
        // `make test` chooses the dummy driver for everything else.
        unsetenv("SDL_AUDIODRIVER");
    }

    void TearDown() override {
        if (started_)
            std::system(("scripts/sound-server.sh stop " + dir_ + "/server").c_str());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove_all(dir_);
    }

    std::string dir_;
    bool started_ = false;
};

// One 15-second run, read every millisecond beside a thread that keeps one
// core busy, as the demo's rendering does.
TEST_F(SoundServer, PositionReadIsWhatTheSinkPlaysSmoothlyAndTheRecordingIsTheMusic) {
    ProbeOptions options;
    options.song.orders = 2;
    options.loadThreads = 1;
    options.workDir = dir_;
    const ProbeResult run = runProbe(options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.songEnded);
    const SyncReport r = analyse(run, options.song, renderOffline(dir_ + "/clicks.it", RATE), RATE);
    ASSERT_TRUE(r.error.empty()) << describe(r);
    SCOPED_TRACE(describe(r));
    EXPECT_LT(r.recordingSpread, 0.0005) << "the recorder's own timestamps";
    EXPECT_EQ(r.clicksHeard, r.clicksInSong);

    // Sync: a positive offset is a picture ahead of its sound.
    for (const Spread& offset : {r.rowOffset, r.timeOffset}) {
        EXPECT_GT(offset.count, 60u);
        EXPECT_LT(std::fabs(offset.median), 0.005);
        EXPECT_LT(offset.p95 - offset.p5, 0.010);
    }

    // Smoothness: reads a video frame apart move by the time between them.
    // A read the scheduler delays on a busy machine is off by the delay, so
    // a few are allowed; the device's 10 ms requests would upset a third.
    EXPECT_GT(r.smoothness.count, 600u);
    EXPECT_LE(r.unevenSteps, r.smoothness.count / 50);

    // The music itself: the same span and loudness as rendered offline. The
    // sink converts to 16 bits and back (-90 dB of noise); 0.1 s allows for
    // the gaps of an underrun on a loaded machine (each one is audible),
    // which a wrong rate (8% for 48 kHz) or lost blocks would far exceed.
    EXPECT_LT(std::fabs(r.lengthDifference), 0.1);
    EXPECT_LT(std::fabs(r.loudnessDb), 0.3);
}

// The server killed 2 s into an 8-second song: the program plays on to the
// song's end at the pace of the clock, and exits 0. Run as a child process,
// so that a hang shows as one.
TEST_F(SoundServer, AKilledServerStopsNothing) {
    long serverPid = 0;
    std::ifstream(dir_ + "/server/pid") >> serverPid;
    ASSERT_GT(serverPid, 0);
    const std::string log = dir_ + "/reads.csv";
    const std::string command = std::string("timeout 30 ") + SOUND_SYNC_EXECUTABLE +
                                " --orders 1 --no-record --kill-server-at 2 --log " + log + " > " + dir_ +
                                "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(dir_ + "/out.txt").rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << out.str();
    ASSERT_NE(WEXITSTATUS(status), 124) << "the program hung:\n" << out.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << out.str();
    EXPECT_NE(::kill(static_cast<pid_t>(serverPid), 0), 0) << "the server was killed";
    EXPECT_NE(out.str().find("the server was killed"), std::string::npos) << out.str();

    // The song time read, at each whole second after the kill.
    std::ifstream reads(log);
    std::string line;
    std::getline(reads, line);
    double seconds, songSeconds, at = 3.0, previous = -1, last = 0;
    int row;
    char comma;
    while (reads >> seconds >> comma >> row >> comma >> songSeconds) {
        last = songSeconds;
        if (seconds < at || at > 7.0)
            continue;
        if (previous >= 0) {
            EXPECT_NEAR(songSeconds - previous, 1.0, 0.1) << "song time in the second before " << at << " s";
        }
        previous = songSeconds;
        at += 1.0;
    }
    EXPECT_GT(at, 7.0) << "reads up to 7 s after the start";
    ClickSong song;
    song.orders = 1;
    EXPECT_NEAR(last, song.seconds(), 0.01) << "the whole song played";
}

// The server killed 2 s into the song and started again at 3.5 s: the
// program finds it and the song is heard again, to its end.
TEST_F(SoundServer, TheSoundComesBackWhenTheServerDoes) {
    const std::string command = std::string("timeout 60 ") + SOUND_SYNC_EXECUTABLE +
                                " --orders 2 --no-record --kill-server-at 2 > " + dir_ + "/out.txt 2>&1";
    int status = -1;
    std::thread program([&] { status = std::system(command.c_str()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    const int restarted = std::system(("scripts/sound-server.sh start " + dir_ + "/server").c_str());
    // Reconnecting takes up to a second, and a server just started plays
    // nothing for a second or two.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    MonitorRecorder recorder;
    std::string error;
    const bool recording = restarted == 0 && recorder.start("out.monitor", RATE, error);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    recorder.stop();
    program.join();
    ASSERT_EQ(restarted, 0);
    ASSERT_TRUE(recording) << error;
    float peak = 0;
    for (float v : recorder.samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << "the clicks (0.27 at their peak) are heard again";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A socket that takes connections and never says a word: what a hung
// server looks like to a client. The Sound gives up on it after a second
// and fails (SDL would wait on the same server for a minute).
TEST(SoundServerMissing, AServerThatNeverAnswersIsGivenUp) {
    char pattern[] = "/tmp/ostrel-mute-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/native";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    unsetenv("SDL_AUDIODRIVER");

    const auto began = std::chrono::steady_clock::now();
    EXPECT_THROW(Sound(RATE, false), int);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_LT(seconds, 3.0);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("PULSE_SERVER");
    ::close(listener);
    std::filesystem::remove_all(pattern);
}

}  // namespace
