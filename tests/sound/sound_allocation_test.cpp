// Steady playback allocates nothing: rendering on the audio thread and the
// per-frame queries of the demo (spectrum, order, row, music volume) must
// not touch the heap. Counted by replacing the global operator new of this
// test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sound/mixer_layer.h"
#include "sound/sound.h"
#include "sound_fixtures.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// GCC cannot see that every pointer reaching these came from the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(SoundAllocation, PlaybackAndFrameQueriesAllocateNothing) {
    const long atStart = gAllocations.load();
    MixerLayer layer(MixerLayer::Output::Offline);
    setAudioLayer(&layer);
    TempDir dir;
    {
        Sound sound(44100, false);
        sound.loadMusic(saveSine(dir, "song.it", {.orders = 4, .rows = 16}), false, false);
        const AudioHandle beep = sound.loadSample(
            saveSoundFile(dir, "beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.2, 441), true, 2);
        ASSERT_TRUE(
            sound.loadStream(saveSoundFile(dir, "loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.1, 441)));
        sound.setMusicVolume(10000);
        sound.update(100);
        sound.playMusic();
        sound.playSample(beep);
        sound.playStream();
        std::vector<float> out(2 * 735);
        layer.advance(735, out.data());

        const long before = gAllocations.load();
        ASSERT_GT(before, atStart) << "loading allocates, so the counter must have seen it";
        float level = 0;
        for (int frame = 0; frame < 120; ++frame) {
            layer.advance(735, out.data());
            const float* s = sound.getMusicSpectrum(512);
            for (int i = 0; i < 512; ++i) level += s[i];
            sound.getMusicOrder();
            sound.getMusicRow();
            sound.setMusicVolume(static_cast<int>(sound.getMusicVolume()) - 8);
            sound.getStreamSpectrum(1024);
        }
        EXPECT_EQ(gAllocations.load() - before, 0);
        EXPECT_GT(level, 0.0f);
    }
    setAudioLayer(nullptr);
}

}  // namespace
