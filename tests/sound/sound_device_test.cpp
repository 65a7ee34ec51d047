// The real module-player layer on an SDL audio device: SDL's dummy driver
// (plays in real time into nothing) and its disk driver (writes what is
// played to a file, which the test then analyses).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "sound/sound.h"
#include "sound_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RATE = 44100;

void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST(SoundDevice, ConstructionFailsWithoutAnAudioDriver) {
    useDriver("no-such-driver");
    EXPECT_THROW(Sound(RATE, false), int);
    useDriver("dummy");
    EXPECT_NO_THROW(Sound(RATE, false));
}

std::vector<float> readFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + floats.size() * sizeof(float), reinterpret_cast<char*>(floats.data()));
    return floats;
}

// The caller keeps querying and changing the module while the audio thread
// renders, as the demo's frame loop does. The position is compared with what
// the device has really taken (the disk driver's recording, read as it grows),
// not with the wall clock: a busy machine may feed the device late, and the
// position must follow the device, however late.
TEST(SoundDevice, PositionFollowsWhatTheDeviceTookWhileTheCallerQueries) {
    TempDir dir;
    const std::string recording = dir.file("out.raw");
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    // 3 ticks at tempo 150: 50 ms a row, 8 rows an order.
    const SineSong song{.orders = 8, .rows = 8, .speed = 3, .tempo = 150};
    constexpr double ROW_BYTES = RATE * 0.05 * 2 * sizeof(float);
    // Rows recorded minus the row reported, sampled in pairs.
    std::vector<double> leads;
    unsigned lastRow = 0, queries = 0;
    float level = 0;
    {
        Sound sound(RATE, false);
        sound.loadMusic(saveSine(dir, "song.it", song), false, false);
        sound.setMusicVolume(10000);
        sound.update(100);
        sound.playMusic();
        const Clock::time_point began = Clock::now();
        // What the device wrote before the song started (while the module
        // loaded, longer on a busy machine) is not the song's.
        std::error_code noFileYet;
        const double beforeSong = static_cast<double>(std::filesystem::file_size(recording, noFileYet));
        while (secondsSince(began) < 0.6 || lastRow < 4) {
            const unsigned row = sound.getMusicOrder() * 8 + sound.getMusicRow();
            const double recorded = static_cast<double>(std::filesystem::file_size(recording, noFileYet));
            if (!noFileYet) {
                leads.push_back((recorded - beforeSong) / ROW_BYTES - row);
            }
            EXPECT_GE(row, lastRow) << "the song only moves forward";
            lastRow = row;
            const float* s = sound.getMusicSpectrum(512);
            level = std::max(level, *std::max_element(s, s + 512));
            sound.setMusicVolume(static_cast<int>(10000 - queries % 2));
            ++queries;
            ASSERT_LT(secondsSince(began), 30.0) << "the device took nothing";
        }
    }
    useDriver("dummy");
    // The song's part of the recording runs about one row ahead of the
    // reported row (the half row of a reported row, the buffer the device
    // has written but is still playing) and about two on a loaded machine; a
    // position computed from the wall clock, or from what was rendered ahead,
    // drifts by many rows either way. A preempted query can fall outside
    // that: the median cannot.
    ASSERT_FALSE(leads.empty());
    std::nth_element(leads.begin(), leads.begin() + leads.size() / 2, leads.end());
    const double median = leads[leads.size() / 2];
    EXPECT_GT(median, -1.0) << "the position runs ahead of the device";
    EXPECT_LT(median, 4.0) << "the position lags behind the device";
    EXPECT_NEAR(level, 1.0f, 0.05f) << "the spectrum of the sine being played";
}

// The dummy driver takes 1024 frames (23 ms) at a time; between two takes
// the position still moves with the time, as a frame one sixtieth of a
// second after another sees it. Reporting what the device took would move
// it by 0, 23 or 46 ms each time: always 6 ms or more from the time passed.
// The driver's own pace wavers with the machine's load (it sleeps between
// takes), which the position follows: 5 ms, in three steps of four, tell
// the two apart.
TEST(SoundDevice, PositionMovesSmoothlyBetweenTheDevicesTakes) {
    useDriver("dummy");
    TempDir dir;
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 8, .rows = 8, .speed = 3, .tempo = 150}), false, false);
    sound.playMusic();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    size_t steps = 0, uneven = 0;
    double lastTime = sound.getMusicSeconds();
    Clock::time_point lastRead = Clock::now();
    while (steps < 60) {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const double time = sound.getMusicSeconds();
        const Clock::time_point read = Clock::now();
        const double passed = std::chrono::duration<double>(read - lastRead).count();
        EXPECT_GE(time, lastTime) << "never backwards";
        uneven += std::fabs((time - lastTime) - passed) > 0.005;
        ++steps;
        lastTime = time;
        lastRead = read;
    }
    EXPECT_LE(uneven, steps / 4) << "of " << steps << " steps moved by more than 5 ms from the time passed";
    EXPECT_GT(lastTime, 0.9) << "the music plays";
}

TEST(SoundDevice, PlayAfterStopStartsAgainAtOrderZero) {
    useDriver("dummy");
    TempDir dir;
    const SineSong song{.orders = 8, .rows = 8, .speed = 3, .tempo = 150};
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", song), false, false);
    sound.playMusic();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound.stopMusic();
    ASSERT_GE(sound.getMusicOrder(), 1u);
    sound.playMusic();
    EXPECT_EQ(sound.getMusicOrder(), 0u);
    EXPECT_LE(sound.getMusicRow(), 1u);
}

TEST(SoundDevice, RecordedOutputFollowsTheGlobalMusicVolume) {
    TempDir dir;
    const std::string recording = dir.file("out.raw");
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    {
        Sound sound(RATE, false);
        sound.loadMusic(saveSine(dir, "sine.it"), true, false);
        sound.setMusicVolume(10000);
        sound.playMusic();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sound.setMusicVolume(2500);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    useDriver("dummy");

    // Levels of 1024-frame windows of the stereo float recording.
    const std::vector<float> out = readFloats(recording);
    const size_t window = 1024;
    std::vector<double> levels;
    for (size_t at = 0; at + 2 * window <= out.size(); at += 2 * window)
        levels.push_back(rms(out.data() + at, window, 0));
    ASSERT_GT(levels.size(), 20u) << "the disk driver recorded " << out.size() << " floats";

    const double full = 1.0 / std::sqrt(2.0);
    size_t loud = 0, quiet = 0, other = 0;
    for (double level : levels) {
        if (std::fabs(level - full) < 0.03)
            loud += quiet == 0;  // loud windows before the first quiet one
        else if (std::fabs(level - full / 4) < 0.01)
            ++quiet;
        else if (level > 0.005)
            ++other;
    }
    EXPECT_GE(loud, 8u);
    EXPECT_GE(quiet, 8u);
    EXPECT_LE(other, 3u) << "only the windows where the volume changes lie between";
}

}  // namespace
