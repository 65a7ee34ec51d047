/*
 * Computes the left and right gain of one source for one listener: an inverse-distance attenuation
 * times a pan taken from the source's direction along the listener's right axis.
 */
#include "sound/spatial.h"

#include <algorithm>
#include <cmath>

namespace {

AudioVector sub(const AudioVector& a, const AudioVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const AudioVector& a, const AudioVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const AudioVector& a) { return std::sqrt(dot(a, a)); }
AudioVector cross(const AudioVector& a, const AudioVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float NEAR_ZERO = 1e-6f;

}  // namespace

StereoGain spatialGain(const Listener& listener, const Emitter& emitter) {
    const AudioVector toSource = sub(emitter.position, listener.position);
    const float distance = length(toSource);
    const float attenuation = 1.0f / std::max(1.0f, distance);

    const AudioVector right = cross(listener.front, listener.top);
    const float rightLength = length(right);
    float pan = 0;
    // A source at the listener, or a front parallel to top, gives no direction, so it plays
    // centred.
    if (distance > NEAR_ZERO && rightLength > NEAR_ZERO)
        pan = std::clamp(dot(toSource, right) / (distance * rightLength), -1.0f, 1.0f);

    // Each side is capped at 1: pan 0.5 gives left 0.5 and right 1, before attenuation.
    return {attenuation * std::min(1.0f, 1.0f - pan), attenuation * std::min(1.0f, 1.0f + pan)};
}
