// The real module-player layer without a device: Sound over an offline
// MixerLayer, driven frame by frame, on modules and sound files generated
// by the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "sound/mixer_layer.h"
#include "sound/sound.h"
#include "sound_fixtures.h"

namespace {

// Output rate for every Sound here; ROW_FRAMES below works out to 44100 * 150 / 1250 = 5292 frames
// exactly, so row boundaries fall on whole frames.
constexpr int RATE = 44100;
// One row at speed 6, tempo 125: 6 ticks of 2.5 / 125 s.
constexpr size_t ROW_FRAMES = RATE * 6 * 25 / 1250;

// Installs an offline mixer as the audio layer for each test and removes it afterwards; members
// are built before the constructor body, so the layer exists when it is installed, and any Sound,
// a local of the test body, is gone before the uninstall.
class OfflineSound : public ::testing::Test {
protected:
    OfflineSound() { setAudioLayer(&layer); }
    ~OfflineSound() override { setAudioLayer(nullptr); }

    // Renders `frames` stereo frames, interleaved left and right into 2 * frames floats, and
    // expects the mixer to deliver all of them.
    std::vector<float> play(size_t frames) {
        std::vector<float> out(2 * frames);
        EXPECT_EQ(layer.advance(frames, out.data()), frames);
        return out;
    }

    MixerLayer layer{MixerLayer::Output::Offline};
    TempDir dir;
};

TEST_F(OfflineSound, OrderAndRowAdvanceAtTheTempoAndStayAtTheEnd) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 3, .rows = 8}), false, false);
    sound.playMusic();
    EXPECT_EQ(sound.getMusicOrder(), 0u);
    EXPECT_EQ(sound.getMusicRow(), 0u);
    // Starting half a row in keeps every check in the middle of a row, far from a boundary; 24
    // rows is 3 orders of 8.
    play(ROW_FRAMES / 2);
    for (unsigned row = 0; row < 24; ++row) {
        EXPECT_EQ(sound.getMusicOrder(), row / 8) << "half way through song row " << row;
        EXPECT_EQ(sound.getMusicRow(), row % 8) << "half way through song row " << row;
        play(ROW_FRAMES);
    }
    play(10 * ROW_FRAMES);
    EXPECT_EQ(sound.getMusicOrder(), 2u) << "a song that does not loop stays at its end";
    EXPECT_EQ(sound.getMusicRow(), 7u);
    EXPECT_LT(rms(play(1000).data(), 1000, 0), 1e-6) << "and is silent";
}

// A frame reads the row being heard to within a few frames, and the song's
// time exactly: offline, the frames taken are the frames heard.
TEST_F(OfflineSound, RowsChangeWithinAFewFramesOfTheirFirstFrameAndTheTimeIsExact) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 1, .rows = 8}), false, false);
    sound.playMusic();
    size_t played = 0;
    for (unsigned row = 1; row < 8; ++row) {
        const size_t boundary = row * ROW_FRAMES;
        // Worked for row 1: the boundary is 5292, so 5252 frames are played and the row is still
        // 0; 41 more make 5293 frames heard, one into row 1, and the time is 5293 / 44100 s.
        play(boundary - 40 - played);
        EXPECT_EQ(sound.getMusicRow(), row - 1) << "40 frames before row " << row;
        play(41);
        // The running total sizes the next step from where this one stopped.
        played = boundary + 1;
        EXPECT_EQ(sound.getMusicRow(), row) << "once the first frame of row " << row << " is heard";
        EXPECT_DOUBLE_EQ(sound.getMusicSeconds(), double(played) / RATE);
    }
    // Ten rows past the end of the 8-row song; the time must stop at 8 * 5292 / 44100 = 0.96 s.
    play(10 * ROW_FRAMES);
    EXPECT_DOUBLE_EQ(sound.getMusicSeconds(), 8.0 * ROW_FRAMES / RATE) << "the time stops where the song ends";
    sound.playMusic();
    EXPECT_EQ(sound.getMusicSeconds(), 0.0) << "and starts again with the song";
}

TEST_F(OfflineSound, LoopingSongStartsAgainAtOrderZero) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 2, .rows = 8}), true, false);
    sound.playMusic();
    // Two orders of 8 rows, then half a row more: the loop is back at the song's first row and
    // still sounding.
    play(16 * ROW_FRAMES + ROW_FRAMES / 2);
    EXPECT_EQ(sound.getMusicOrder(), 0u);
    EXPECT_EQ(sound.getMusicRow(), 0u);
    EXPECT_GT(rms(play(1000).data(), 1000, 0), 0.1);
}

TEST_F(OfflineSound, PlayAfterStopStartsAgainFromTheBeginning) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 3, .rows = 8}), false, false);
    sound.playMusic();
    // The first two rows are kept to compare against the replay after the restart.
    const std::vector<float> first = play(2 * ROW_FRAMES);
    play(9 * ROW_FRAMES);
    // After exactly 11 rows the last frame heard is row 10's, which is order 1 row 2; the stop and
    // a further row of output leave that position where it was.
    sound.stopMusic();
    play(ROW_FRAMES);
    EXPECT_EQ(sound.getMusicOrder(), 1u) << "a stopped song keeps its position";
    EXPECT_EQ(sound.getMusicRow(), 2u);

    sound.update(100);  // rendered ahead, then dropped by the restart
    sound.playMusic();
    EXPECT_EQ(sound.getMusicOrder(), 0u);
    EXPECT_EQ(sound.getMusicRow(), 0u);
    EXPECT_EQ(play(2 * ROW_FRAMES), first) << "the restart replays the same audio";
    EXPECT_EQ(sound.getMusicRow(), 1u);
}

// 3 orders of 8 rows: the song's last frame is 24 rows in.
TEST_F(OfflineSound, TheEndIsReportedOnceTheLastFrameHasBeenHeard) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "song.it", {.orders = 3, .rows = 8}), false, false);
    EXPECT_FALSE(sound.hasMusicEnded()) << "not yet played";
    sound.playMusic();
    sound.update(1000);  // rendered past the end, but not heard yet
    // 200 frames short of the 24 * 5292-frame song; the 400 frames after cross its last frame.
    play(24 * ROW_FRAMES - 200);
    EXPECT_FALSE(sound.hasMusicEnded()) << "the last row still playing";
    play(400);
    EXPECT_TRUE(sound.hasMusicEnded());
    play(10 * ROW_FRAMES);
    EXPECT_TRUE(sound.hasMusicEnded()) << "an end is not forgotten";
    sound.playMusic();
    EXPECT_FALSE(sound.hasMusicEnded()) << "the restart plays the song again";

    sound.freeMusic();
    EXPECT_FALSE(sound.hasMusicEnded()) << "no music";
    sound.loadMusic(saveSine(dir, "loop.it", {.orders = 1, .rows = 8}), true, false);
    sound.playMusic();
    play(30 * ROW_FRAMES);
    EXPECT_FALSE(sound.hasMusicEnded()) << "a looping song never ends";
}

TEST_F(OfflineSound, SpectrumOfAFullScaleSinePeaksAtOneInItsBin) {
    Sound sound(RATE, false);
    // 16 * RATE / 512 Hz: centred on bin 16 of a 512-sample FFT, so on bin
    // count / 16 of every larger one.
    sound.loadMusic(saveSine(dir, "sine.it"), false, false);
    sound.playMusic();
    // A quarter second of output; only its second half is scanned for the peak, leaving the start
    // of playback out.
    const std::vector<float> out = play(RATE / 4);
    float amplitude = 0;
    for (size_t i = RATE / 8; i < RATE / 4; ++i) amplitude = std::max(amplitude, std::fabs(out[2 * i]));
    ASSERT_NEAR(amplitude, 1.0f, 0.05f) << "the fixture should play a full-scale sine";

    // Each count must peak at count / 16 (32 for 512), match the sine's measured amplitude within
    // 0.02, and stay under 0.01 everywhere more than two bins from the peak.
    for (unsigned count : {256u, 512u, 1024u, 2048u, 4096u}) {
        const float* s = sound.getMusicSpectrum(count);
        const unsigned peak = static_cast<unsigned>(std::max_element(s, s + count) - s);
        EXPECT_EQ(peak, count / 16) << count << " values";
        EXPECT_NEAR(s[peak], amplitude, 0.02f) << count << " values";
        float elsewhere = 0;
        for (unsigned k = 0; k < count; ++k)
            if (k + 2 < peak || k > peak + 2)
                elsewhere = std::max(elsewhere, s[k]);
        EXPECT_LT(elsewhere, 0.01f) << count << " values";
    }
}

TEST_F(OfflineSound, SpectrumIsSilenceBeforeAndAfterTheMusicPlays) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "sine.it"), false, false);
    // Output runs a tenth of a second before playMusic, so the first spectrum is taken from a
    // loaded but unplayed module; the second comes a quarter second after the stop.
    play(RATE / 10);
    const float* s = sound.getMusicSpectrum(512);
    EXPECT_EQ(*std::max_element(s, s + 512), 0.0f);
    sound.playMusic();
    play(RATE / 10);
    sound.stopMusic();
    play(RATE / 4);
    s = sound.getMusicSpectrum(512);
    EXPECT_EQ(*std::max_element(s, s + 512), 0.0f);
}

TEST_F(OfflineSound, GlobalMusicVolumeScalesTheOutputLinearly) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "sine.it"), true, false);
    sound.playMusic();
    // A tenth of a second is played first, leaving the start of playback out of the reference
    // level.
    play(RATE / 10);
    const double full = rms(play(RATE / 10).data(), RATE / 10, 0);
    ASSERT_GT(full, 0.5);
    // The volume scale runs from 0 to 10000 and is linear: 7500 gives three quarters of the full
    // level and 249 about 2.5 percent, each within 0.001 of the ratio.
    for (int volume : {10000, 7500, 5000, 249, 0}) {
        EXPECT_TRUE(sound.setMusicVolume(volume));
        EXPECT_EQ(sound.getMusicVolume(), static_cast<uint32_t>(volume));
        const double level = rms(play(RATE / 10).data(), RATE / 10, 0);
        EXPECT_NEAR(level / full, volume / 10000.0, 1e-3) << "volume " << volume;
    }
    // 10001 and -8 lie outside 0 to 10000 and return false.
    EXPECT_FALSE(sound.setMusicVolume(10001));
    EXPECT_FALSE(sound.setMusicVolume(-8));
    EXPECT_EQ(sound.getMusicVolume(), 0u) << "a refused volume leaves the last one";
}

TEST_F(OfflineSound, MissingOrDamagedModulesThrowAndLeaveNoMusic) {
    // A valid module in memory supplies the damaged variants: its first 100 bytes, its first half,
    // and all but its last byte, beside an empty file and plain text.
    const std::vector<uint8_t> good = itwriter::writeModule(sineModule({}));
    writeBytes(dir.file("empty.it"), {});
    writeBytes(dir.file("text.it"), {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
    writeBytes(dir.file("header.it"), {good.begin(), good.begin() + 100});
    writeBytes(dir.file("half.it"), {good.begin(), good.begin() + good.size() / 2});
    writeBytes(dir.file("short.it"), {good.begin(), good.end() - 1});

    Sound sound(RATE, false);
    for (const char* name : {"missing.it", "empty.it", "text.it", "header.it", "half.it", "short.it"}) {
        EXPECT_THROW(sound.loadMusic(dir.file(name), false, false), int) << name;
        // Each failure must also leave no music to play.
        EXPECT_FALSE(sound.playMusic()) << name;
        EXPECT_EQ(sound.getMusicOrder(), 0xFFFFu) << name << ": the failed position of handle 0";
    }
    writeBytes(dir.file("good.it"), good);
    EXPECT_NO_THROW(sound.loadMusic(dir.file("good.it"), false, false));
    EXPECT_TRUE(sound.playMusic());
}

// A module read ahead on its own thread is only a head start: the load
// plays it as if it had read the file itself, and a file changed, replaced,
// removed or made after the preparation is loaded (or refused) as it is at
// the load.
TEST_F(OfflineSound, APreparedModuleIsTheFileAsItIsWhenLoaded) {
    // Each case says what the file holds when prepared, what happens to it between preparation and
    // load, and what the load must then find; the damaged bytes are the first half of the
    // three-order module.
    const std::vector<uint8_t> threeOrders = itwriter::writeModule(sineModule({.orders = 3, .rows = 8}));
    const std::vector<uint8_t> oneOrder = itwriter::writeModule(sineModule({.orders = 1, .rows = 8}));
    const std::vector<uint8_t> damaged(threeOrders.begin(), threeOrders.begin() + threeOrders.size() / 2);
    enum class Then { Nothing, Rewrite, Replace, Remove };
    const struct {
        const char* name;
        const std::vector<uint8_t>* before;  // null: no file when prepared
        Then then;
        const std::vector<uint8_t>* after;  // what the load must find; null: refused
        bool otherPath;                     // the load asks for another file
    } cases[] = {
        {"unchanged", &threeOrders, Then::Nothing, &threeOrders, false},
        {"rewritten in place", &threeOrders, Then::Rewrite, &oneOrder, false},
        {"damaged in place", &threeOrders, Then::Rewrite, nullptr, false},
        {"replaced by another file", &oneOrder, Then::Replace, &threeOrders, false},
        {"removed", &threeOrders, Then::Remove, nullptr, false},
        {"made after", nullptr, Then::Rewrite, &oneOrder, false},
        {"another path loaded", &oneOrder, Then::Nothing, &threeOrders, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("prepared.it");
        const std::string other = dir.file("other.it");
        // Each case starts without the file, so a leftover from the previous case cannot be
        // prepared.
        std::remove(path.c_str());
        if (c.before) {
            writeBytes(path, *c.before);
        }
        if (c.otherPath) {
            writeBytes(other, *c.after);
        }
        // The preparation is asked for before any Sound exists, with only the offline layer
        // installed.
        Sound::prepareMusic(path);
        Sound sound(RATE, false);
        if (c.then == Then::Rewrite) {
            writeBytes(path, c.after ? *c.after : damaged);
        } else if (c.then == Then::Replace) {
            writeBytes(other, *c.after);
            // Replace writes a new file and renames it over the prepared path, so the path names a
            // different file from the one prepared.
            std::rename(other.c_str(), path.c_str());
        } else if (c.then == Then::Remove) {
            std::remove(path.c_str());
        }
        const std::string loaded = c.otherPath ? other : path;
        if (!c.after) {
            EXPECT_THROW(sound.loadMusic(loaded, false, false), int);
            // The Sound is a local of the loop body, so continue still destroys it before the next
            // case builds its own.
            continue;
        }
        ASSERT_NO_THROW(sound.loadMusic(loaded, false, false));
        sound.playMusic();
        // 30 rows is past the end of either song (24 or 8 rows), so the position reached is the
        // last row of whichever module was loaded: order 2 for the three-order file, order 0 for
        // the one-order file, row 7 in both.
        play(ROW_FRAMES * 30);
        const unsigned lastOrder = c.after == &threeOrders ? 2 : 0;
        EXPECT_EQ(sound.getMusicOrder(), lastOrder) << "the song that ended is the file's at the load";
        EXPECT_EQ(sound.getMusicRow(), 7u);
    }
}

// A preparation nobody loads is waited for and let go with the layer.
TEST(SoundPreparation, AnUntakenPreparationEndsWithItsLayer) {
    TempDir dir;
    const std::string path = saveSine(dir, "song.it");
    // Three rounds, each with a new layer, preparing twice and removing the layer while the second
    // preparation may still be running; the test passes if each round returns.
    for (int i = 0; i < 3; ++i) {
        MixerLayer layer(MixerLayer::Output::Offline);
        setAudioLayer(&layer);
        Sound::prepareMusic(path);
        Sound::prepareMusic(path);  // the first is replaced
        setAudioLayer(nullptr);
    }
}

TEST_F(OfflineSound, SamplesPlayUpToTheirLimitAndEndUnlessLooped) {
    Sound sound(RATE, false);
    // A 0.05 s mono beep at 22050 Hz, 441 Hz and amplitude 0.5, loaded once with a limit of two
    // playbacks and once looped with a limit of 0.
    const std::string wav = saveSoundFile(dir, "beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.05, 441);
    const AudioHandle once = sound.loadSample(wav, false, 2);
    const AudioHandle looped = sound.loadSample(wav, true, 0);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_EQ(sound.loadSample(dir.file("missing.wav"), false, 1), 0u);

    EXPECT_TRUE(sound.playSample(once));
    EXPECT_TRUE(sound.playSample(once));
    EXPECT_FALSE(sound.playSample(once)) << "a third playback while two sound";
    const std::vector<float> both = play(RATE / 100);
    // Two playbacks in unison double the amplitude to 1.0, an RMS of about 0.707.
    EXPECT_NEAR(rms(both.data(), RATE / 100, 0), 2 * 0.5 / std::sqrt(2.0), 0.03)
        << "two playbacks of a 0.5 sine add up";

    // A tenth of a second is twice the beep's length, so both playbacks have run out.
    play(RATE / 10);
    EXPECT_LT(rms(play(100).data(), 100, 0), 1e-6) << "both have ended";
    EXPECT_TRUE(sound.playSample(once)) << "an ended playback is reused";

    EXPECT_TRUE(sound.playSample(looped));
    EXPECT_FALSE(sound.playSample(looped)) << "maxPlaybacks 0 allows one";
    // 0.2 s later, four times the file's length, the looped playback still plays at the
    // single-playback RMS of about 0.354.
    play(RATE / 5);
    EXPECT_NEAR(rms(play(RATE / 10).data(), RATE / 10, 0), 0.5 / std::sqrt(2.0), 0.03) << "the looped one still sounds";
    EXPECT_TRUE(sound.stopSample(looped));
    play(200);  // the fade-out
    EXPECT_LT(rms(play(100).data(), 100, 0), 1e-6);
    EXPECT_TRUE(sound.freeSample(looped));
    EXPECT_FALSE(sound.playSample(looped));
}

TEST_F(OfflineSound, ThreeDimensionalSamplesFollowDistanceAndSide) {
    // Beyond one unit the level falls as 1 / distance: 2 units give 0.5, 4 give 0.25, 8 give
    // 0.125; for a listener facing -z, a source on +x feeds only the right channel and one on -x
    // only the left.
    struct Case {
        Vector3 position;
        double left, right;
    } const cases[] = {
        {Vector3(0, 0, -0.5f), 1, 1},                                   // within one unit: full volume
        {Vector3(0, 0, -2), 0.5, 0.5}, {Vector3(4, 0, 0), 0, 0.25},     // right of a listener facing -z
        {Vector3(-8, 0, 0), 0.125, 0}, {Vector3(0, 0, 4), 0.25, 0.25},  // behind: distance only
    };
    Sound sound(RATE, true);
    const std::string wav = saveSoundFile(dir, "tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, RATE, 1, 0.1, 441, 0.5);
    const AudioHandle tone = sound.loadSample(wav, true, 8);
    ASSERT_NE(tone, 0u);
    // RMS of a 0.5-amplitude sine heard at full volume, so each measured level becomes a plain
    // ratio.
    const double reference = 0.5 / std::sqrt(2.0);
    sound.setListener(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 0, 0));
    sound.apply3D();
    for (const Case& c : cases) {
        // Each case starts a playback of the looped tone at its position, measures a tenth of a
        // second after 100 frames of fade-in, then stops it and lets 200 frames fade out before
        // the next.
        ASSERT_TRUE(sound.play3DSample(tone, c.position, Vector3(0, 0, 1), Vector3(0, 0, 0)));
        play(100);  // past the fade-in
        const std::vector<float> out = play(RATE / 10);
        EXPECT_NEAR(rms(out.data(), RATE / 10, 0) / reference, c.left, 0.01) << c.position.x << " " << c.position.z;
        EXPECT_NEAR(rms(out.data(), RATE / 10, 1) / reference, c.right, 0.01) << c.position.x << " " << c.position.z;
        sound.stopSample(tone);
        play(200);
    }
    // Moving the listener moves the scene: the source now lies to its left.
    sound.setListener(Vector3(10, 0, 0), Vector3(0, 0, -1), Vector3(0, 0, 0));
    sound.apply3D();
    // From x = 10 the source at x = 8 is two units to the left: half volume, left channel only.
    sound.play3DSample(tone, Vector3(8, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 0));
    play(100);
    const std::vector<float> out = play(RATE / 10);
    EXPECT_NEAR(rms(out.data(), RATE / 10, 0) / reference, 0.5, 0.01);
    EXPECT_NEAR(rms(out.data(), RATE / 10, 1) / reference, 0.0, 0.01);
}

TEST_F(OfflineSound, StreamsOfEachFormatPlayLoopAndReportTheirFilePosition) {
    struct Case {
        const char* name;
        int format;
        int rate;
        int channels;
    } const cases[] = {
        {"pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, RATE, 2},
        {"mono22k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, RATE, 2},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2},
    };
    Sound sound(RATE, false);
    // 1378.125 Hz; each stream's spectrum must peak in bin 32 of 512 at the 0.5 amplitude written.
    const double hz = 16.0 * RATE / 512;
    for (const Case& c : cases) {
        // 0.3 s files at each case's own rate and channel count, including 22050 Hz mono and 48000
        // Hz, all heard through the 44100 Hz output.
        const std::string path = saveSoundFile(dir, c.name, c.format, c.rate, c.channels, 0.3, hz);
        ASSERT_TRUE(sound.loadStream(path)) << c.name;
        EXPECT_TRUE(sound.playStream()) << c.name;
        play(RATE / 10);
        // After a tenth of a second the position is compared as a byte count against the file:
        // above 0 and no larger than its size.
        const uint64_t early = sound.getStreamPosition();
        EXPECT_GT(early, 0u) << c.name;
        EXPECT_LE(early, std::filesystem::file_size(path)) << c.name;

        const float* s = sound.getStreamSpectrum(512);
        EXPECT_EQ(std::max_element(s, s + 512) - s, 32) << c.name;
        EXPECT_NEAR(*std::max_element(s, s + 512), 0.5, 0.03) << c.name;

        // Well past the end of the 0.3 s file: still playing, from the start again.
        play(RATE / 2);
        EXPECT_NEAR(rms(play(RATE / 20).data(), RATE / 20, 0), 0.5 / std::sqrt(2.0), 0.05) << c.name;
        // Stopping is followed by 100 frames of fade-out before the silence check.
        EXPECT_TRUE(sound.stopStream()) << c.name;
        play(100);
        EXPECT_LT(rms(play(100).data(), 100, 0), 1e-6) << c.name;
        EXPECT_TRUE(sound.freeStream()) << c.name;
        EXPECT_EQ(sound.getStreamPosition(), ~uint64_t(0)) << c.name << ": freed";
    }
    EXPECT_FALSE(sound.loadStream(dir.file("missing.ogg")));
    // A RIFF tag followed by three bytes, too short to be a WAV.
    writeBytes(dir.file("noise.wav"), {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_FALSE(sound.loadStream(dir.file("noise.wav")));
}

// A WAV file written by libsndfile, then given another sample rate in its header.
std::string wavClaimingRate(const TempDir& dir, const std::string& name, uint32_t rate) {
    // The audio itself stays a 22050 Hz beep; only the header's claim changes.
    const std::string path = saveSoundFile(dir, name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.05, 441);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // The rate, least significant byte first, as WAV headers store it.
    const char bytes[4] = {char(rate), char(rate >> 8), char(rate >> 16), char(rate >> 24)};
    file.seekp(24).write(bytes, 4);  // the rate field of the canonical header
    return path;
}

// Each of these once blocked the caller (a pipe never opens or ends) or made
// a looping stream decode tens of thousands of frames per frame played.
TEST_F(OfflineSound, PathsAndRatesThatCannotPlayAreRefusedAtLoad) {
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The temporary directory itself, named with a trailing slash.
    const std::string folder = dir.file("");
    const std::string fast = wavClaimingRate(dir, "fast.wav", 2000000000u);
    const std::string slow = wavClaimingRate(dir, "slow.wav", 10);

    Sound sound(RATE, false);
    for (const std::string& path : {pipe, folder}) {
        EXPECT_THROW(sound.loadMusic(path, false, false), int) << path;
        EXPECT_FALSE(sound.loadStream(path)) << path;
        EXPECT_EQ(sound.loadSample(path, false, 1), 0u) << path;
    }
    // Rates of two billion and of 10 Hz are both refused for streams and for looped samples, while
    // 8000 Hz below still loads as a sample.
    for (const std::string& path : {fast, slow}) {
        EXPECT_FALSE(sound.loadStream(path)) << path;
        EXPECT_EQ(sound.loadSample(path, true, 1), 0u) << path;
    }
    EXPECT_NE(sound.loadSample(wavClaimingRate(dir, "fine.wav", 8000), false, 1), 0u);
}

TEST_F(OfflineSound, MasterVolumeAndStartStopShapeTheWholeOutput) {
    Sound sound(RATE, false);
    sound.loadMusic(saveSine(dir, "sine.it"), true, false);
    sound.playMusic();
    play(RATE / 10);
    const double full = rms(play(RATE / 10).data(), RATE / 10, 0);
    // Master volume 0.5 halves the level to within 0.001; 1.5 is refused.
    EXPECT_TRUE(sound.setVolume(0.5f));
    EXPECT_FLOAT_EQ(sound.getVolume(), 0.5f);
    EXPECT_NEAR(rms(play(RATE / 10).data(), RATE / 10, 0) / full, 0.5, 1e-3);
    EXPECT_FALSE(sound.setVolume(1.5f));

    // Stop halts the whole output: after a further second, another tenth of a second is silent and
    // the row has not moved; start then brings the music back.
    EXPECT_TRUE(sound.stop());
    play(RATE);
    const unsigned row = sound.getMusicRow();
    EXPECT_EQ(rms(play(RATE / 10).data(), RATE / 10, 0), 0.0) << "stopped output is silent";
    EXPECT_EQ(sound.getMusicRow(), row) << "and time does not pass";
    EXPECT_TRUE(sound.start());
    EXPECT_GT(rms(play(RATE).data(), RATE, 0), 0.1);
    EXPECT_GT(sound.getCPU(), 0.0f);
}

}  // namespace
