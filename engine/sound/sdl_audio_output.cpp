#include "sound/sdl_audio_output.h"

#include <SDL.h>

namespace {

// About 23 ms at 44.1 kHz: short enough that positions and spectra follow
// the music closely, long enough for a loaded machine.
constexpr Uint16 DEVICE_BUFFER_FRAMES = 1024;

struct Callback {
    AudioOutput::Pull pull;
    void* user;
};
Callback gCallback;

void onAudio(void*, Uint8* stream, int bytes) {
    gCallback.pull(gCallback.user, reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)),
                   0.0);
}

}  // namespace

bool SdlAudioOutput::open(int rate, Pull pull, void* user) {
    if (device_ != 0)
        return false;
    // The audio subsystem brings SDL's event handling with it, which would
    // turn SIGINT and SIGTERM into a quit request the window ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    gCallback = {pull, user};
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = onAudio;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::close() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void SdlAudioOutput::pause(bool paused) {
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
