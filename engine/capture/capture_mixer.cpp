/*
 * Tracks each music handle the base mixer loads successfully and forgets it when freed, so that
 * completion can be checked across all the songs at once.
 */
#include "capture_mixer.h"

#include <algorithm>

AudioHandle CaptureMixer::musicLoad(const char* path, unsigned flags) {
    const AudioHandle music = MixerLayer::musicLoad(path, flags);
    // A zero handle is a failed load, and it is not tracked.
    if (music != 0) {
        songs_.push_back(music);
    }
    return music;
}

bool CaptureMixer::musicFree(AudioHandle music) {
    songs_.erase(std::remove(songs_.begin(), songs_.end(), music), songs_.end());
    return MixerLayer::musicFree(music);
}

bool CaptureMixer::musicPlayedThrough() {
    return !songs_.empty() &&
           std::all_of(songs_.begin(), songs_.end(), [this](AudioHandle music) { return musicHasEnded(music); });
}
