// The sky: the room and its watching clock are gone. D major, an airy pad
// voiced high, bells, birds made of chirping glides, a light pulse; the last
// order settles on the tonic and dies away.
#include "harmony.h"
#include "layers.h"
#include "sample_bank.h"
#include "sections.h"

namespace music {
namespace {

using itwriter::note;
using namespace itwriter;

const Progression OPEN = {chords::D_MAJOR, chords::A_OPEN, chords::B_MINOR, chords::G_OPEN};
const Progression HOME = {chords::G_OPEN, chords::A_OPEN, chords::D_MAJOR, chords::D_MAJOR};

// Bells ring freely (length 0): each note decays on its own.
const std::vector<Step> BELLS = {
    {0, note(Fs, 5), 0, 44},  {12, note(A, 5), 0, 36},  {16, note(E, 5), 0, 40},  {28, note(D, 5), 0, 34},
    {32, note(E, 5), 0, 44},  {44, note(Cs, 5), 0, 36}, {48, note(A, 5), 0, 40},  {60, note(B, 5), 0, 34},
    {64, note(Fs, 5), 0, 44}, {76, note(D, 5), 0, 36},  {80, note(Cs, 6), 0, 40}, {92, note(B, 5), 0, 34},
    {96, note(D, 6), 0, 44},  {108, note(B, 5), 0, 36}, {112, note(A, 5), 0, 40}, {124, note(G, 5), 0, 32},
};

// The hopeful tune the demo fades out on.
const std::vector<Step> TUNE = {
    {0, note(A, 5), 8, 44},   {8, note(Fs, 5), 4, 40},  {12, note(E, 5), 4, 40},   {16, note(D, 5), 12, 44},
    {28, note(E, 5), 4, 40},  {32, note(E, 5), 8, 44},  {40, note(Cs, 5), 4, 40},  {44, note(A, 4), 4, 38},
    {48, note(E, 5), 12, 44}, {60, note(Fs, 5), 4, 40}, {64, note(Fs, 5), 8, 46},  {72, note(D, 5), 4, 40},
    {76, note(B, 4), 4, 38},  {80, note(Cs, 5), 8, 42}, {88, note(D, 5), 8, 44},   {96, note(D, 5), 8, 44},
    {104, note(B, 4), 4, 40}, {108, note(D, 5), 4, 40}, {112, note(A, 4), 16, 42},
};

// A bird: two quick glides upwards, each cut after a few ticks.
void chirp(Score& s, int row, uint8_t pitch) {
    for (int k = 0; k < 2; ++k) {
        s.play(row + k, CH_TICK, static_cast<uint8_t>(pitch + 2 * k), LEAD, 18);
        s.effect(row + k, CH_TICK, FX_PORTA_UP, 0x28);
    }
    s.cut(row + 2, CH_TICK);
}

void birds(Score& s, int from, int to) {
    static const int AT[] = {6, 22, 37, 45, 70, 86, 101, 117};
    static const uint8_t PITCH[] = {note(A, 6), note(D, 7), note(Fs, 6), note(B, 6),
                                    note(E, 7), note(A, 6), note(Cs, 7), note(Fs, 6)};
    for (size_t i = 0; i < sizeof AT / sizeof AT[0]; ++i)
        if (AT[i] >= from && AT[i] + 2 < to)
            chirp(s, AT[i], PITCH[i]);
}

// A gentle pulse: the kick on the bar's first and third beats, soft off-beat hats.
void lightPulse(Score& s, int from, int to) {
    for (int row = from; row < to; row += 2 * BEAT) s.play(row, CH_KICK, note(C, 5), KICK, 40);
    offbeatHats(s, from, to, 22, false, false);
}

void openSky(Score& s) {
    s.cut(0, CH_TEXTURE);  // the television is gone
    downbeat(s, 0, 56);
    padChords(s, OPEN, AIR_PAD, 0, ROWS, 48);
    heldBass(s, OPEN, 0, ROWS, 40);
    s.phrase(CH_LEAD, BELL, BELLS);
    s.echo(CH_LEAD, CH_ECHO, 3, 0.45);
    for (int row = 2 * BAR; row < ROWS; row += 2) s.play(row, CH_ARP, chordAt(OPEN, row).arp[(row / 2) % 4], PLUCK, 24);
    birds(s, 0, ROWS);
    lightPulse(s, 4 * BAR, ROWS);
}

void carryOn(Score& s) {
    padChords(s, OPEN, AIR_PAD, 0, ROWS, 48);
    heldBass(s, OPEN, 0, ROWS, 42);
    s.singingPhrase(CH_LEAD, LEAD, TUNE, 0x33);
    s.echo(CH_LEAD, CH_ECHO, 3, 0.45);
    for (int row = 0; row < ROWS; row += 2 * BAR) s.play(row, CH_FX, chordAt(OPEN, row).arp[3], BELL, 30);
    pluckArpeggio(s, OPEN, 0, ROWS, 24);
    birds(s, 0, ROWS);
    lightPulse(s, 0, ROWS);
}

void home(Score& s) {
    padChords(s, HOME, AIR_PAD, 0, 4 * BAR + 1, 46);
    heldBass(s, HOME, 0, 4 * BAR + 1, 40);
    s.phrase(CH_LEAD, BELL,
             {{0, note(B, 5), 0, 40},
              {16, note(A, 5), 0, 36},
              {32, note(Cs, 6), 0, 40},
              {48, note(E, 6), 0, 36},
              {64, note(D, 6), 0, 44},
              {88, note(A, 5), 0, 28}});
    s.echo(CH_LEAD, CH_ECHO, 3, 0.45);
    lightPulse(s, 0, 4 * BAR);
    birds(s, 0, 6 * BAR);
    // The last chord fades by fine volume slides, one step a row, and is cut
    // before the song ends.
    const int channels[] = {CH_PAD1, CH_PAD2, CH_PAD3, CH_BASS};
    for (int ch : channels) {
        s.effectOver(ch, 5 * BAR, 7 * BAR + BEAT, FX_VOLUME_SLIDE, 0xF1);
        s.cut(ROWS - BEAT, ch);
    }
}

}  // namespace

Score skyPattern(int part) {
    Score s;
    if (part == 0)
        openSky(s);
    else if (part == 1)
        carryOn(s);
    else
        home(s);
    return s;
}

}  // namespace music
