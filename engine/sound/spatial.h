// The 3D model of the layer: distance attenuation and stereo pan of a sound
// source relative to the listener. Deliberately simple:
//
//   - distance d from listener to source; gain 1 within one unit, 1 / d
//     beyond (inverse distance, so each doubling of the distance is -6 dB);
//   - the listener's right is front x top (OpenGL's right-handed axes: front
//     (0,0,-1) and top (0,1,0) put +x on the right); pan p is the cosine
//     between that right axis and the direction to the source, -1 (left) to
//     +1 (right);
//   - left gain (1 - p), right gain (1 + p), each at most 1: a source ahead
//     plays equally on both sides, one to the right only on the right;
//   - source orientation and velocities are kept but change nothing (no
//     sound cones, no Doppler shift).
#pragma once

#include "sound/audio_layer.h"

struct Listener {
    AudioVector position{0, 0, 0};
    AudioVector velocity{0, 0, 0};
    AudioVector front{0, 0, -1};
    AudioVector top{0, 1, 0};
};

struct Emitter {
    AudioVector position{0, 0, 0};
    AudioVector orientation{0, 0, 0};
    AudioVector velocity{0, 0, 0};
};

struct StereoGain {
    float left;
    float right;
};

StereoGain spatialGain(const Listener& listener, const Emitter& emitter);
