// The module's sample list: which synthesised voice sits at which 1-based
// sample number, the numbers the patterns play.
#pragma once

#include <cstdint>
#include <vector>

#include "itwriter.h"

namespace music {

enum SampleId : uint8_t {
    KICK = 1,
    CLAP,
    CLOSED_HAT,
    OPEN_HAT,
    TICK,
    IMPACT,
    STATIC,
    RISER,
    BASS,
    DARK_PAD,
    AIR_PAD,
    LEAD,
    PLUCK,
    BELL,
};

// The samples in SampleId order.
std::vector<itwriter::Sample> sampleBank();

}  // namespace music
