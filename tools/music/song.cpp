#include "song.h"

#include "sample_bank.h"
#include "sections.h"

namespace music {
namespace {

// Stereo placement per channel, 0 left .. 64 right: the rhythm in the middle,
// the pad voices and the lead with its echo spread apart.
const uint8_t PAN[CHANNEL_COUNT] = {
    32,  // kick
    30,  // clap
    40,  // hats
    22,  // tick
    32,  // bass
    18,  // pad 1
    32,  // pad 2
    46,  // pad 3
    26,  // lead
    44,  // echo
    38,  // arpeggio
    32,  // texture
    32,  // effects
};

}  // namespace

itwriter::Module composeSong() {
    itwriter::Module m;
    m.name = "velmora";
    m.channels = CHANNEL_COUNT;
    m.speed = SPEED;
    m.tempo = TEMPO;
    // Thirteen channels leave a lot of headroom at the default mix volume;
    // this brings the loudest hit of the song just under full scale.
    m.mixVolume = 76;
    m.channelPan.assign(PAN, PAN + CHANNEL_COUNT);
    m.samples = sampleBank();
    for (int part = 0; part < OPENING_ORDERS; ++part) m.patterns.push_back(openingPattern(part).pattern());
    for (int part = 0; part < ROOM_ORDERS; ++part) m.patterns.push_back(roomPattern(part).pattern());
    for (int part = 0; part < SKY_ORDERS; ++part) m.patterns.push_back(skyPattern(part).pattern());
    for (int order = 0; order < ORDER_COUNT; ++order) m.orders.push_back(static_cast<uint8_t>(order));
    return m;
}

}  // namespace music
