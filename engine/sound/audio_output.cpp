#include "sound/audio_output.h"

#include <cstdlib>
#include <cstring>

#include "sound/pulse_audio_output.h"
#include "sound/sdl_audio_output.h"

namespace {

// SDL2 cannot say how long its PulseAudio stream takes to be heard; the
// server itself can. A driver chosen by name (dummy, disk, alsa...) is the
// caller's choice and is respected.
bool serverWanted() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return !driver || !*driver || std::strcmp(driver, "pulseaudio") == 0 || std::strcmp(driver, "pipewire") == 0;
}

}  // namespace

std::unique_ptr<AudioOutput> openDefaultOutput(int rate, AudioOutput::Pull pull, void* user) {
    if (serverWanted()) {
        auto server = std::make_unique<PulseAudioOutput>();
        if (server->open(rate, pull, user))
            return server;
        // SDL would ask the same server, through its own driver and then
        // through ALSA's, and wait half a minute each time.
        if (server->serverHung())
            return nullptr;
    }
    auto device = std::make_unique<SdlAudioOutput>();
    if (device->open(rate, pull, user))
        return device;
    return nullptr;
}
