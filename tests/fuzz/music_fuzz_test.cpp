// Damaged copies of the demo's music, loaded through the Sound module as the
// demo loads it and played for a moment, each in a child process. The mixer
// runs offline: no device, no audio thread.
#include <gtest/gtest.h>

#include "fuzz/format_fields.h"
#include "fuzz/fuzz_run.h"
#include "sound/mixer_layer.h"
#include "sound/sound.h"

namespace {

using namespace fuzz;

constexpr int RATE = 44100;

// Most damage to a module loads quietly and only shows when its patterns and
// samples are played.
void loadAndPlayMusic(const std::string& path) {
    MixerLayer layer(MixerLayer::Output::Offline);
    setAudioLayer(&layer);
    Sound sound(RATE, false);
    sound.loadMusic(path, false, false);
    sound.playMusic();
    layer.advance(RATE / 4, nullptr);
}

TEST(MusicFuzzTest, DamagedImpulseTrackerModulesLoadOrAreRefused) {
    expectNoFailures(
        fuzzLoader({"it", {"data/velmora-mono.it"}, impulseTrackerFields, nullptr, loadAndPlayMusic, 40, 150}));
}

}  // namespace
