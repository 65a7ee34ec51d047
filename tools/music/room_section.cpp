// The room: the groove the demo's middle is cut to. Every order opens on a hit
// at row 0 (the picture flashes there); layers join one order at a time, the
// sixth order lifts into brighter chords, the last two sink back into pads,
// fog-like static and a slow heartbeat before the sky opens.
#include "harmony.h"
#include "layers.h"
#include "sample_bank.h"
#include "sections.h"

namespace music {
namespace {

using itwriter::note;
using namespace itwriter;

const Progression DARK = {chords::D_MINOR, chords::B_FLAT, chords::G_MINOR, chords::A_MAJOR};
const Progression LIFT = {chords::B_FLAT, chords::C_MAJOR, chords::D_MINOR, chords::A_MAJOR};
const Progression SINKING = {chords::D_MINOR, chords::D_MINOR, chords::B_FLAT, chords::B_FLAT};
const Progression DEPTHS = {chords::G_MINOR, chords::E_FLAT, chords::B_FLAT, chords::A_MAJOR};

constexpr uint8_t VIBRATO = 0x43;

// The theme over DARK: falls from the fifth, circles the tonic, and leans on
// the leading tone over A so that every pass wants to begin again.
const std::vector<Step> THEME = {
    {0, note(A, 4), 6, 48},   {6, note(D, 5), 4, 44},   {10, note(F, 5), 6, 48},  {16, note(E, 5), 4, 44},
    {20, note(D, 5), 4, 44},  {24, note(A, 4), 8, 46},  {32, note(F, 5), 6, 48},  {38, note(D, 5), 4, 44},
    {42, note(As, 4), 6, 46}, {48, note(C, 5), 4, 44},  {52, note(D, 5), 4, 44},  {56, note(F, 5), 8, 48},
    {64, note(G, 5), 8, 50},  {72, note(F, 5), 2, 42},  {74, note(D, 5), 6, 46},  {80, note(As, 4), 4, 44},
    {84, note(A, 4), 4, 44},  {88, note(G, 4), 8, 46},  {96, note(A, 4), 6, 48},  {102, note(Cs, 5), 4, 44},
    {106, note(E, 5), 6, 48}, {112, note(G, 5), 4, 46}, {116, note(F, 5), 4, 44}, {120, note(E, 5), 8, 48},
};

// The same line over LIFT, an octave higher and in longer notes.
const std::vector<Step> SOARING = {
    {0, note(F, 5), 8, 48},    {8, note(D, 6), 8, 52},   {16, note(C, 6), 4, 46},  {20, note(As, 5), 4, 46},
    {24, note(A, 5), 8, 48},   {32, note(G, 5), 8, 48},  {40, note(E, 6), 8, 52},  {48, note(D, 6), 4, 46},
    {52, note(C, 6), 4, 46},   {56, note(As, 5), 8, 48}, {64, note(A, 5), 8, 50},  {72, note(F, 6), 8, 54},
    {80, note(E, 6), 4, 48},   {84, note(D, 6), 4, 48},  {88, note(A, 5), 8, 48},  {96, note(A, 5), 4, 48},
    {100, note(Cs, 6), 4, 48}, {104, note(E, 6), 8, 52}, {112, note(G, 6), 4, 50}, {116, note(F, 6), 4, 48},
    {120, note(E, 6), 8, 50},
};

// Long notes for the descent, each bending down at its end.
const std::vector<Step> DESCENT = {
    {0, note(D, 5), 16, 40}, {32, note(As, 4), 16, 38}, {64, note(D, 5), 16, 36}, {96, note(Cs, 5), 24, 40}};

// The groove every room order shares; `layers` adds them in order of entry.
void groove(Score& s, const Progression& p, int layers) {
    downbeat(s, 0, 60);
    fourOnTheFloor(s, BEAT, ROWS, 60);
    rollingBass(s, p, 0, ROWS, 58);
    padChords(s, p, DARK_PAD, 0, ROWS, layers >= 3 ? 32 : 28);
    ticking(s, 0, ROWS, 40);
    offbeatHats(s, 0, ROWS, 52, layers >= 3, layers >= 4);
    // The claps arrive with the room, so that the build of the opening lands
    // on more than it had.
    backbeat(s, 0, ROWS, layers >= 2 ? 60 : 52);
    if (layers >= 2)
        pluckArpeggio(s, p, 0, ROWS, layers >= 5 ? 38 : 32);
}

// A hypnotic line in dotted eighths: three-row steps over the four-beat bar,
// so the accent wanders through the groove and meets it again every 48 rows.
void dottedMotif(Score& s, const Progression& p) {
    static const int WALK[3] = {2, 0, 1};
    for (int row = 0, k = 0; row < ROWS; row += 3, ++k) {
        s.play(row, CH_LEAD, chordAt(p, row).arp[WALK[k % 3]], LEAD, k % 3 == 0 ? 44 : 36);
        s.cutAfterTicks(row + 1, CH_LEAD, 4);
    }
}

// A quick slide into `target` from the note that is sounding.
void slideUp(Score& s, int row, uint8_t target) {
    s.play(row, CH_LEAD, target, 0, 48);
    s.effect(row, CH_LEAD, FX_TONE_PORTA, 0x18);
}

void foggyStatic(Score& s, int from, int to, int fromVolume, int toVolume) {
    s.play(from, CH_TEXTURE, note(C, 5), STATIC, fromVolume);
    s.ramp(CH_TEXTURE, from + 2, to - 1, fromVolume, toVolume, 2);
}

void sinking(Score& s, const Progression& p, bool last) {
    downbeat(s, 0, 64);
    heldBass(s, p, 0, ROWS, 52);
    padChords(s, p, DARK_PAD, 0, ROWS, 38);
    ticking(s, 0, ROWS, 36);
    s.singingPhrase(CH_LEAD, LEAD, DESCENT, 0x34);
    for (const Step& step : DESCENT) {
        // Each held note stops singing and sags at its end: the room going under.
        for (int row = step.row + step.length - BEAT; row < step.row + step.length; ++row)
            s.effect(row, CH_LEAD, FX_PORTA_DOWN, 0x02);
    }
    s.echo(CH_LEAD, CH_ECHO, 3, 0.5);
    if (!last) {
        foggyStatic(s, 0, ROWS, 14, 40);
        for (int row = 2 * BAR; row < ROWS; row += 2 * BEAT) s.play(row, CH_KICK, note(C, 5), KICK, 44);
        pluckArpeggio(s, p, 0, 4 * BAR, 20);
        return;
    }
    foggyStatic(s, 0, ROWS, 40, 16);
    for (int row = 2 * BEAT; row < ROWS - BAR; row += row < 4 * BAR ? 2 * BEAT : BEAT)
        s.play(row, CH_KICK, note(C, 5), KICK, 48);
    pluckArpeggio(s, p, 4 * BAR, ROWS, 26);
    riserInto(s, ROWS, 40);
    clapRoll(s, ROWS - BAR, ROWS - 2, 24, 50);
}

}  // namespace

Score roomPattern(int part) {
    Score s;
    switch (part) {
    case 0:  // the groove settles in
        groove(s, DARK, 1);
        break;
    case 1:  // the arpeggio
        groove(s, DARK, 2);
        break;
    case 2:  // the theme
        groove(s, DARK, 3);
        s.singingPhrase(CH_LEAD, LEAD, THEME, VIBRATO);
        slideUp(s, 60, note(G, 5));
        s.echo(CH_LEAD, CH_ECHO, 3, 0.35);
        break;
    case 3:  // the theme again, its second half an octave up
        groove(s, DARK, 4);
        s.singingPhrase(CH_LEAD, LEAD, std::vector<Step>(THEME.begin(), THEME.begin() + 12), VIBRATO);
        slideUp(s, 60, note(G, 5));
        for (auto it = THEME.begin() + 12; it != THEME.end(); ++it)
            s.singingPhrase(CH_LEAD, LEAD, {{it->row, static_cast<uint8_t>(it->note + 12), it->length, it->volume}},
                            VIBRATO);
        s.echo(CH_LEAD, CH_ECHO, 3, 0.45);
        break;
    case 4:  // the hypnotic motif
        groove(s, DARK, 5);
        dottedMotif(s, DARK);
        s.echo(CH_LEAD, CH_ECHO, 3, 0.5);
        break;
    case 5:  // the lift: brighter chords, the theme soaring
        groove(s, LIFT, 5);
        for (int row = 2 * BAR; row < ROWS; row += 2 * BAR) s.play(row, CH_FX, note(C, 5), IMPACT, 30);
        s.singingPhrase(CH_LEAD, LEAD, SOARING, VIBRATO);
        s.echo(CH_LEAD, CH_ECHO, 3, 0.5);
        clapRoll(s, ROWS - BEAT * 2, ROWS - 2, 30, 58);
        break;
    case 6:  // the room sinks into the fog
        sinking(s, SINKING, false);
        break;
    default:  // deeper still, then the pull into the sky
        sinking(s, DEPTHS, true);
        break;
    }
    return s;
}

}  // namespace music
