// The opening: a television switched on in a dark room. Static and mains hum,
// a low drone, a clock ticking, stray readout blips, and a heartbeat of a kick
// that quickens until the groove takes over at the next section.
#include "harmony.h"
#include "layers.h"
#include "sample_bank.h"
#include "sections.h"

namespace music {
namespace {

using itwriter::note;
using namespace itwriter;

void switchOn(Score& s) {
    s.play(0, CH_FX, note(C, 5), IMPACT, 30);
    s.play(0, CH_TEXTURE, note(C, 5), STATIC, 10);
    s.ramp(CH_TEXTURE, 2, 64, 10, 36, 2);
    s.play(0, CH_PAD1, note(D, 3), DARK_PAD, 4);
    s.ramp(CH_PAD1, 2, 64, 4, 40, 2);
    s.play(32, CH_PAD2, note(A, 3), DARK_PAD, 4);
    s.ramp(CH_PAD2, 34, 80, 4, 30, 2);
    s.play(64, CH_PAD3, note(D, 4), DARK_PAD, 4);
    s.ramp(CH_PAD3, 66, 112, 4, 24, 2);

    // The pulse: every bar, then every half bar, then every beat, growing.
    for (int row = 0; row < ROWS; ++row) {
        const int every = row < 64 ? BAR : row < 96 ? 2 * BEAT : BEAT;
        if (row % every == 0)
            s.play(row, CH_KICK, note(C, 5), KICK, 18 + 22 * row / ROWS);
    }
    for (int row = 4; row < ROWS; row += 2 * BEAT) s.play(row, CH_TICK, note(C, 5), TICK, 36);

    // Readout blips: short high notes that stop after two ticks.
    static const int BLIPS[] = {40, 41, 58, 72, 73, 74, 90, 106, 107, 120};
    static const uint8_t PITCH[] = {note(A, 6), note(A, 6), note(D, 7), note(F, 6), note(F, 6),
                                    note(A, 6), note(E, 7), note(D, 6), note(D, 6), note(A, 6)};
    for (size_t i = 0; i < sizeof BLIPS / sizeof BLIPS[0]; ++i) {
        s.play(BLIPS[i], CH_LEAD, PITCH[i], LEAD, 16);
        s.cutAfterTicks(BLIPS[i], CH_LEAD, 2);
    }
}

void pulseBuilds(Score& s) {
    const Progression tension = {chords::D_MINOR, chords::D_MINOR, chords::B_FLAT, chords::A_MAJOR};
    for (int row = 0; row < ROWS; row += BEAT) s.play(row, CH_KICK, note(C, 5), KICK, 40 + 20 * row / ROWS);
    ticking(s, 0, ROWS, 38);

    // The bass enters as plain eighths, then rolls.
    for (int row = 32; row < 64; row += 2) {
        s.play(row, CH_BASS, note(D, 3), BASS, 24 + (row - 32) / 2);
        s.cutAfterTicks(row, CH_BASS, 3);
    }
    rollingBass(s, tension, 64, ROWS, 46);
    offbeatHats(s, 64, ROWS, 44, false, false);
    padChords(s, tension, DARK_PAD, 0, ROWS, 40);

    // A data voice: a minor arpeggio run by the tracker's arpeggio effect.
    for (int row = 32; row < 112; row += 8) {
        s.play(row, CH_LEAD, note(D, 6), LEAD, 22);
        s.effect(row, CH_LEAD, FX_ARPEGGIO, 0x37);
        s.effect(row + 1, CH_LEAD, FX_ARPEGGIO, 0x37);
        s.effect(row + 2, CH_LEAD, FX_ARPEGGIO, 0x37);
        s.cut(row + 3, CH_LEAD);
    }

    s.play(0, CH_TEXTURE, note(C, 5), STATIC, 36);
    s.ramp(CH_TEXTURE, 2, 96, 36, 12, 2);
    riserInto(s, ROWS, 30);
    clapRoll(s, ROWS - BAR, ROWS - 2, 16, 40);
}

}  // namespace

Score openingPattern(int part) {
    Score s;
    if (part == 0)
        switchOn(s);
    else
        pulseBuilds(s);
    return s;
}

}  // namespace music
