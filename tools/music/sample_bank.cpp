/*
 * Every voice is synthesised afresh on each call, and list position plus one must equal its
 * SampleId.
 */
#include "sample_bank.h"

#include "voices.h"

namespace music {

std::vector<itwriter::Sample> sampleBank() {
    return {kickDrum(),   clap(), closedHat(), openHat(), clockTick(), impact(), tvStatic(),
            noiseRiser(), bass(), darkPad(),   airPad(),  lead(),      pluck(),  bell()};
}

}  // namespace music
