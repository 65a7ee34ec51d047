// What the module player costs: the demo's music played offline through the
// Sound module, one video frame's share of samples and one 512-value spectrum
// per frame at 60 frames per second, in processor milliseconds per second of
// music; and Debian's openmpt123 decoding the same module to nothing.
#pragma once

#include <string>

struct MusicCost {
    double musicSeconds = 0;  // length of the module (openmpt123 --info)
    double playerMsPerSecond = -1;
    double referenceMsPerSecond = -1;  // -1: openmpt123 is not installed or failed
};

// Needs no other Sound alive.
MusicCost measureMusic(const std::string& module);
