// The recurring building blocks of the arrangement: drum figures, the rolling
// bass, pad chords and arpeggios over a progression, the downbeat hit and the
// build-up roll. Each writes one layer over a range of rows [from, to).
#pragma once

#include "harmony.h"
#include "score.h"

namespace music {

// The chord that sounds at a row: two bars per chord.
const Chord& chordAt(const Progression& progression, int row);

// Kick on every beat.
void fourOnTheFloor(Score& s, int from, int to, int volume);
// Clap on beats two and four.
void backbeat(Score& s, int from, int to, int volume);
// Closed hats on the off-beat eighths; with `sixteenths`, quiet ghost hats
// between them, and an open hat closing every second bar.
void offbeatHats(Score& s, int from, int to, int volume, bool sixteenths, bool openHats);
// The clock that keeps ticking behind everything: two off-grid ticks a bar.
void ticking(Score& s, int from, int to, int volume);
// The groove's bass: off-beat sixteenths around the chord root, staccato.
void rollingBass(Score& s, const Progression& progression, int from, int to, int volume);
// Long bass notes, one per chord, with a slide down into the next root.
void heldBass(Score& s, const Progression& progression, int from, int to, int volume);
// The three pad voices hold each chord, swelling in over its first beat.
void padChords(Score& s, const Progression& progression, uint8_t sample, int from, int to, int volume);
// Sixteenth-note pluck walking up and down the chord tones.
void pluckArpeggio(Score& s, const Progression& progression, int from, int to, int volume);
// Kick, open hat and impact together: the hit a section starts on.
void downbeat(Score& s, int row, int volume);
// A clap roll that doubles its rate and grows towards `to`.
void clapRoll(Score& s, int from, int to, int fromVolume, int toVolume);
// The noise sweep, timed to end on row `to` (its sample lasts 32 rows) and
// cut two rows before it.
void riserInto(Score& s, int to, int volume);

}  // namespace music
