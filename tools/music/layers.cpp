/*
 * Writes one part of the arrangement each into a Score. Every loop tests absolute row numbers
 * modulo BAR or BEAT, so figures line up with the pattern's bars whatever `from` is. Harmonic
 * layers look up their chord with chordAt, which gives each of the four chords two bars.
 */
#include "layers.h"

#include <algorithm>

#include "sample_bank.h"

namespace music {
namespace {

bool barStart(int row) { return row % BAR == 0; }

}  // namespace

const Chord& chordAt(const Progression& progression, int row) {
    // The clamp keeps rows beyond the eighth bar on the last chord and negative rows on the first;
    // for BAR 16, row 70 gives 70 / 32 = 2, the third chord.
    return progression[static_cast<size_t>(std::clamp(row / (2 * BAR), 0, 3))];
}

void fourOnTheFloor(Score& s, int from, int to, int volume) {
    // The kick falls on beats only if `from` is a multiple of BEAT.
    for (int row = from; row < to; row += BEAT) s.play(row, CH_KICK, itwriter::note(itwriter::C, 5), KICK, volume);
}

void backbeat(Score& s, int from, int to, int volume) {
    // Plays on the second beat of every pair of beats.
    for (int row = from; row < to; ++row)
        if (row % (2 * BEAT) == BEAT)
            s.play(row, CH_CLAP, itwriter::note(itwriter::C, 5), CLAP, volume);
}

void offbeatHats(Score& s, int from, int to, int volume, bool sixteenths, bool openHats) {
    const uint8_t c5 = itwriter::note(itwriter::C, 5);
    for (int row = from; row < to; ++row) {
        const int inBar = row % BAR;
        // The if/else chain gives each row one hat at most, so the open hat replaces whatever else
        // would fall on row 14 of every odd bar.
        if (openHats && inBar == 14 && (row / BAR) % 2 == 1)
            s.play(row, CH_HATS, c5, OPEN_HAT, volume);
        else if (row % BEAT == 2)
            s.play(row, CH_HATS, c5, CLOSED_HAT, volume);
        else if (sixteenths && row % 2 == 1)
            s.play(row, CH_HATS, c5, CLOSED_HAT, volume * 2 / 5);
    }
}

void ticking(Score& s, int from, int to, int volume) {
    for (int row = from; row < to; ++row)
        if (row % BAR == 3 || row % BAR == 11)
            s.play(row, CH_TICK, itwriter::note(itwriter::C, 5), TICK, volume);
}

void rollingBass(Score& s, const Progression& progression, int from, int to, int volume) {
    // Offsets from the root per row of the bar; -1 rests. The off-beat pairs
    // leave room for the kick, the bar's first row anchors the downbeat.
    static const int FIGURE[BAR] = {0, -1, 0, 12, -1, -1, 0, 12, -1, -1, 0, 12, -1, -1, 7, 12};
    for (int row = from; row < to; ++row) {
        const int offset = FIGURE[row % BAR];
        if (offset < 0)
            continue;
        const uint8_t root = chordAt(progression, row).bass;
        // The downbeat plays at full volume, octave notes at three quarters and the others at
        // seven eighths; volume 46 gives 46, 34 and 40.
        const int accent = barStart(row) ? volume : offset == 12 ? volume * 3 / 4 : volume * 7 / 8;
        s.play(row, CH_BASS, static_cast<uint8_t>(root + offset), BASS, accent);
        // The note on the bar's first row is given one tick more than the others before it is cut.
        s.cutAfterTicks(row, CH_BASS, barStart(row) ? 5 : 4);
    }
}

void heldBass(Score& s, const Progression& progression, int from, int to, int volume) {
    for (int row = from; row < to; row += 2 * BAR) {
        s.play(row, CH_BASS, chordAt(progression, row).bass, BASS, volume);
        // The last beat of each chord glides towards the next root.
        const int glide = row + 2 * BAR - BEAT;
        // Only when the next chord starts inside the range; the glide plays that chord's root on
        // the last beat of the current chord.
        if (glide + BEAT < to) {
            // Sample 0 with tone portamento makes the playing bass slide to the new pitch instead
            // of starting a new note.
            s.play(glide, CH_BASS, chordAt(progression, glide + BEAT).bass, 0, volume);
            s.effect(glide, CH_BASS, itwriter::FX_TONE_PORTA, 0x0C);
        }
    }
}

void padChords(Score& s, const Progression& progression, uint8_t sample, int from, int to, int volume) {
    static const int CHANNELS[3] = {CH_PAD1, CH_PAD2, CH_PAD3};
    for (int row = from; row < to; row += 2 * BAR) {
        const Chord& chord = chordAt(progression, row);
        for (int v = 0; v < 3; ++v) {
            // Each voice starts at a third of the volume and ramps to the full volume over the
            // rest of the chord's first beat, stopping at to - 1 if the range ends sooner.
            s.play(row, CHANNELS[v], chord.pad[v], sample, volume / 3);
            s.ramp(CHANNELS[v], row + 1, std::min(row + BEAT, to - 1), volume / 3, volume, 1);
        }
    }
}

void pluckArpeggio(Score& s, const Progression& progression, int from, int to, int volume) {
    // Indices into the chord's four arp tones; row % 8 repeats the walk every eight rows.
    static const int WALK[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int row = from; row < to; ++row) {
        const Chord& chord = chordAt(progression, row);
        // Rows on the beat play at full volume, other even rows at four fifths and odd rows at
        // three fifths.
        const int accent = row % BEAT == 0 ? volume : row % 2 == 0 ? volume * 4 / 5 : volume * 3 / 5;
        s.play(row, CH_ARP, chord.arp[WALK[row % 8]], PLUCK, accent);
    }
}

void downbeat(Score& s, int row, int volume) {
    const uint8_t c5 = itwriter::note(itwriter::C, 5);
    // Only the impact follows `volume`; the kick and open hat are always 64 and 56.
    s.play(row, CH_KICK, c5, KICK, 64);
    s.play(row, CH_HATS, c5, OPEN_HAT, 56);
    s.play(row, CH_FX, c5, IMPACT, volume);
}

void clapRoll(Score& s, int from, int to, int fromVolume, int toVolume) {
    // First half on every second row, second half on every row. For rows 112 to 126 the split is
    // at 119, so it plays 112, 114, 116, 118 and then 119 to 125.
    const int half = from + (to - from) / 2;
    for (int row = from; row < to; ++row) {
        if (row < half && row % 2 != 0)
            continue;
        // Volume runs linearly from fromVolume on `from` to toVolume on to - 1 (16 + 24 × 13 / 13
        // = 40 on row 125 above); max(1, ...) avoids dividing by zero when the range is one row.
        const int volume = fromVolume + (toVolume - fromVolume) * (row - from) / std::max(1, to - from - 1);
        s.play(row, CH_CLAP, itwriter::note(itwriter::C, 5), CLAP, volume);
    }
}

void riserInto(Score& s, int to, int volume) {
    // The riser starts two bars before `to`.
    s.play(to - 2 * BAR, CH_FX, itwriter::note(itwriter::C, 5), RISER, volume);
    // Half a beat of held breath before the hit makes the hit land harder.
    s.cut(to - 2, CH_FX);
}

}  // namespace music
