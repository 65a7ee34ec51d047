#include "sound/playback_clock.h"

#include <algorithm>

void PlaybackClock::reset(int rate, bool measured) {
    rate_ = rate;
    measured_ = measured;
    anchored_ = read_ = false;
    lastFrame_ = 0;
}

void PlaybackClock::anchor(double heard, Time at) {
    // A pull that came late says the sound is further behind than it is; an
    // early pull is not possible. So an anchor may put the sound behind the
    // previous one's extrapolation by no more than DRIFT of the time passed,
    // which still follows a device that really slows down or stops.
    if (anchored_ && !measured_) {
        const double passed = std::max(0.0, std::chrono::duration<double>(at - anchorTime_).count());
        heard = std::max(heard, anchorFrame_ + passed * rate_ * (1 - DRIFT));
    }
    anchorFrame_ = heard;
    anchorTime_ = at;
    anchored_ = true;
}

uint64_t PlaybackClock::read(uint64_t handedOut, Time now) {
    if (!anchored_)
        return 0;
    const double limit = double(handedOut);
    const double sound =
        std::clamp(anchorFrame_ + std::chrono::duration<double>(now - anchorTime_).count() * rate_, 0.0, limit);
    double frame = sound;
    if (read_) {
        const double passed = std::max(0.0, std::chrono::duration<double>(now - lastTime_).count() * rate_);
        const double fastest = lastFrame_ + passed * (1 + SLEW);
        frame = sound > fastest + JUMP * rate_ ? sound : std::clamp(sound, lastFrame_, fastest);
    }
    read_ = true;
    lastFrame_ = frame;
    lastTime_ = now;
    return static_cast<uint64_t>(frame);
}
