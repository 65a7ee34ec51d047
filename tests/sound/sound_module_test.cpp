// The Sound module's calls into the audio layer, seen through a recording
// fake: single-instance rules, flags, spectrum requests and the position word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_audio_layer.h"
#include "sound/sound.h"

namespace {

using Calls = std::vector<std::string>;

// The recording layer lists each call made on it as text. A second Sound while one lives throws
// the int -1 before reaching the layer at all; once the first is destroyed (its free() recorded) a
// new one may start, and its init carries its own rate, with 0x4 instead of 0x0 for the 3D choice.
TEST(SoundModule, SecondInstanceThrowsWithoutTouchingTheLayer) {
    RecordingAudioLayer layer;
    {
        Sound first(44100, false);
        EXPECT_EQ(layer.calls, Calls{"init(-1, 44100, 0x0)"});
        layer.calls.clear();
        try {
            Sound second(22050, true);
            ADD_FAILURE() << "a second Sound was created";
        } catch (int status) {
            EXPECT_EQ(status, -1);
        }
        EXPECT_TRUE(layer.calls.empty());
    }
    EXPECT_EQ(layer.calls, Calls{"free()"});
    layer.calls.clear();
    Sound again(48000, true);
    EXPECT_EQ(layer.calls, Calls{"init(-1, 48000, 0x4)"});
}

TEST(SoundModule, FailedInitThrowsAndLeavesTheModuleUninitialised) {
    RecordingAudioLayer layer;
    // With init made to fail, the constructor throws -1 instead of leaving a half-built Sound.
    layer.initResult = false;
    try {
        Sound failed(44100, true);
        ADD_FAILURE() << "construction succeeded although init failed";
    } catch (int status) {
        EXPECT_EQ(status, -1);
    }
    // Still uninitialised: the next construction reaches the layer again.
    layer.initResult = true;
    layer.calls.clear();
    Sound sound(44100, false);
    EXPECT_EQ(layer.calls, Calls{"init(-1, 44100, 0x0)"});
}

TEST(SoundModule, RefusedConstructionKeepsThe3DState) {
    RecordingAudioLayer layer;
    Sound with3D(44100, true);
    // The refused temporary is built without 3D, yet the live instance keeps its 3D choice: its
    // sample load still carries 0x408 rather than the 0x400 of a plain one.
    EXPECT_THROW(Sound(44100, false), int);
    layer.calls.clear();
    with3D.loadSample("s.wav", false, 2);
    EXPECT_EQ(layer.calls, Calls{"sampleLoad(s.wav, 2, 0x408)"});
}

// From the table, a looping load adds 0x4 and surround adds 0x800 to the base flags 0x400 of a
// music load.
TEST(SoundModule, MusicFlagsFollowLoopAndSurround) {
    struct Case {
        bool loop, surround;
        const char* call;
    } const cases[] = {
        {false, false, "musicLoad(m.it, 0x400)"},
        {true, false, "musicLoad(m.it, 0x404)"},
        {false, true, "musicLoad(m.it, 0xC00)"},
        {true, true, "musicLoad(m.it, 0xC04)"},
    };
    RecordingAudioLayer layer;
    Sound sound(44100, false);
    for (const Case& c : cases) {
        layer.calls.clear();
        sound.loadMusic("m.it", c.loop, c.surround);
        EXPECT_EQ(layer.calls, Calls{c.call});
    }
}

TEST(SoundModule, FailedMusicLoadThrowsAndLeavesHandleZero) {
    RecordingAudioLayer layer;
    Sound sound(44100, false);
    sound.loadMusic("good.it", false, false);
    // Making the fake hand back handle 0 turns the next load into a failure; the throw must then
    // leave handle 0 in place, so play, stop and free all reach handle 0x0 and not the earlier
    // good one.
    layer.musicHandle = 0;
    EXPECT_THROW(sound.loadMusic("bad.it", false, false), int);
    layer.calls.clear();
    sound.playMusic();
    sound.stopMusic();
    sound.freeMusic();
    EXPECT_EQ(layer.calls, (Calls{"channelPlay(0x0, 1)", "channelStop(0x0)", "musicFree(0x0)"}));
}

// From the table, 3D adds 0x8 and looping 0x4 to 0x400, and a maxPlaybacks of 0 reaches the layer
// as 1.
TEST(SoundModule, SampleFlagsAndPlaybackCount) {
    struct Case {
        bool with3D, loop;
        int maxPlaybacks;
        const char* call;
    } const cases[] = {
        {false, false, 4, "sampleLoad(s.wav, 4, 0x400)"},
        {true, true, 4, "sampleLoad(s.wav, 4, 0x40C)"},
        {true, false, 1, "sampleLoad(s.wav, 1, 0x408)"},
        {false, true, 0, "sampleLoad(s.wav, 1, 0x404)"},
    };
    RecordingAudioLayer layer;
    for (const Case& c : cases) {
        // A fresh Sound per case, since only one may exist at a time; it is destroyed at the end
        // of each pass before the next is built.
        Sound sound(44100, c.with3D);
        layer.calls.clear();
        EXPECT_EQ(sound.loadSample("s.wav", c.loop, c.maxPlaybacks), layer.sampleHandle);
        EXPECT_EQ(layer.calls, Calls{c.call});
    }
}

// Counts 256 to 4096 map to requests 0x80000001 to 0x80000005, one step per doubling; any other
// count (0, 128, 8192) falls back to the 512 request and fills 512 values.
TEST(SoundModule, SpectrumCountChoosesTheFftAndFillsTheOneBuffer) {
    struct Case {
        unsigned count;
        const char* request;
        int filled;
    } const cases[] = {
        {256, "0x80000001", 256},   {512, "0x80000002", 512},   {128, "0x80000002", 512}, {1024, "0x80000003", 1024},
        {2048, "0x80000004", 2048}, {4096, "0x80000005", 4096}, {0, "0x80000002", 512},   {8192, "0x80000002", 512},
    };
    RecordingAudioLayer layer;
    Sound sound(44100, false);
    sound.loadMusic("m.it", false, false);
    sound.loadStream("s.ogg");
    float* buffer = nullptr;
    for (const Case& c : cases) {
        for (bool music : {true, false}) {
            layer.calls.clear();
            float* out = music ? sound.getMusicSpectrum(c.count) : sound.getStreamSpectrum(c.count);
            // Music spectra are read from handle 0x11 and stream spectra from 0x44, the handles
            // the two loads got from the fake.
            const std::string handle = music ? "0x11" : "0x44";
            EXPECT_EQ(layer.calls, Calls{"channelGetData(" + handle + ", " + c.request + ")"});
            // The first result fixes the buffer that every later call, music or stream, must
            // return.
            if (!buffer)
                buffer = out;
            EXPECT_EQ(out, buffer) << "every spectrum call returns the same buffer";
            EXPECT_EQ(out[c.filled - 1], 1.0f);
            out[c.filled - 1] = 0;  // so the next case shows its own fill
        }
    }
}

// Order comes from the low 16 bits and row from bits 16 to 31: 10 | 3 << 16 gives order 10, row 3.
TEST(SoundModule, OrderAndRowAreSplitOutOfThePositionWord) {
    struct Case {
        uint64_t word;
        unsigned order, row;
    } const cases[] = {
        {10u | 3u << 16, 10, 3},
        {0, 0, 0},
        {0xFFFFu | 0xFFFFu << 16, 0xFFFF, 0xFFFF},
        {0x1234'0005'0002ull, 2, 5},  // bits above 31 are not part of either
    };
    RecordingAudioLayer layer;
    Sound sound(44100, false);
    sound.loadMusic("m.it", false, false);
    for (const Case& c : cases) {
        layer.position = c.word;
        layer.calls.clear();
        EXPECT_EQ(sound.getMusicOrder(), c.order);
        EXPECT_EQ(sound.getMusicRow(), c.row);
        // Each getter asks the layer for the position on its own, hence two identical calls per
        // case.
        EXPECT_EQ(layer.calls, Calls(2, "channelGetPosition(0x11, 1)"));
    }
}

// Most calls map one to one onto the layer. Music volume is config 6; playing music or a stream
// passes 1 as the last argument, while a sample's channel, first fetched with sampleGetChannel,
// plays with 0; setListener's front and velocity arguments swap places in set3DPosition, which
// also gets a null last argument.
TEST(SoundModule, CallsPassTheirArgumentsAndResultsThrough) {
    RecordingAudioLayer layer;
    Sound sound(44100, true);
    sound.loadMusic("m.it", false, false);
    sound.loadStream("s.flac");
    layer.calls.clear();

    EXPECT_TRUE(sound.setMusicVolume(9992));
    EXPECT_EQ(sound.getMusicVolume(), 9992u);
    EXPECT_FLOAT_EQ(sound.getVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.getCPU(), 1.5f);
    EXPECT_EQ(sound.getStreamPosition(), 1234u);
    sound.update(100);
    sound.setVolume(0.5f);
    sound.start();
    sound.stop();
    sound.playMusic();
    sound.playStream();
    sound.stopStream();
    sound.freeStream();
    sound.playSample(0x22);
    sound.stopSample(0x22);
    sound.freeSample(0x22);
    sound.setListener(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(4, 5, 6));
    sound.apply3D();
    EXPECT_EQ(layer.calls, (Calls{
                               "setConfig(6, 9992)",
                               "getConfig(6)",
                               "getVolume()",
                               "getCPU()",
                               "streamGetFilePosition(0x44, 0)",
                               "update(100)",
                               "setVolume(0.5)",
                               "start()",
                               "stop()",
                               "channelPlay(0x11, 1)",
                               "channelPlay(0x44, 1)",
                               "channelStop(0x44)",
                               "streamFree(0x44)",
                               "sampleGetChannel(0x22, 0)",
                               "channelPlay(0x33, 0)",
                               "sampleStop(0x22)",
                               "sampleFree(0x22)",
                               "set3DPosition((1 2 3), (4 5 6), (0 0 -1), null)",
                               "apply3D()",
                           }));
}

// The playback channel is placed and the 3D scene applied before channelPlay, so the sound starts
// at its position.
TEST(SoundModule, Play3DSamplePositionsThePlaybackBeforeItStarts) {
    RecordingAudioLayer layer;
    Sound sound(44100, true);
    layer.calls.clear();
    sound.play3DSample(0x22, Vector3(1, 0, -2), Vector3(0, 0, 1), Vector3(0, 3, 0));
    EXPECT_EQ(layer.calls, (Calls{
                               "sampleGetChannel(0x22, 0)",
                               "channelSet3DPosition(0x33, (1 0 -2), (0 0 1), (0 3 0))",
                               "apply3D()",
                               "channelPlay(0x33, 0)",
                           }));
}

// A failed loadStream returns false and leaves handle 0 (set on the fake), so the later playStream
// goes to 0x0; each stream opens with flags 0x4.
TEST(SoundModule, LoadStreamReportsSuccessAndKeepsTheHandle) {
    RecordingAudioLayer layer;
    Sound sound(44100, false);
    layer.calls.clear();
    EXPECT_TRUE(sound.loadStream("loop.wav"));
    layer.streamHandle = 0;
    EXPECT_FALSE(sound.loadStream("missing.wav"));
    sound.playStream();
    EXPECT_EQ(layer.calls,
              (Calls{"streamCreateFile(loop.wav, 0x4)", "streamCreateFile(missing.wav, 0x4)", "channelPlay(0x0, 1)"}));
}

}  // namespace
