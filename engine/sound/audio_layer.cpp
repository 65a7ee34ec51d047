/*
 * Returns the substitute layer if one is set; otherwise it returns one MixerLayer on the default
 * device, built on first use.
 */
#include "sound/audio_layer.h"

#include <atomic>

#include "sound/mixer_layer.h"

namespace {

std::atomic<AudioLayer*> gSubstitute{nullptr};

AudioLayer& deviceLayer() {
    static MixerLayer layer(MixerLayer::Output::Device);
    return layer;
}

}  // namespace

AudioLayer& audioLayer() {
    AudioLayer* layer = gSubstitute.load();
    return layer ? *layer : deviceLayer();
}

void setAudioLayer(AudioLayer* layer) { gSubstitute.store(layer); }
