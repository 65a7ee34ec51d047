/*
 * Writes notes, cuts, volumes and effects into a fixed ROWS-by-CHANNEL_COUNT pattern. play,
 * volume, effect and cut overwrite a cell outright, while effectOver and ramp fill only empty
 * effect or volume slots, so explicit entries must be written before them. echo copies one
 * finished channel onto another, so it runs after that channel's notes and effects are complete.
 */
#include "score.h"

#include <cmath>

namespace music {

void Score::play(int row, int channel, uint8_t note, uint8_t sample, int volume) {
    itwriter::Cell& c = cell(row, channel);
    c.note = note;
    c.instrument = sample;
    c.volume = itwriter::vol::set(volume);
}

void Score::cutAfterTicks(int row, int channel, int ticks) {
    effect(row, channel, itwriter::FX_SPECIAL,
           itwriter::special(itwriter::SPECIAL_NOTE_CUT, static_cast<uint8_t>(ticks)));
}

void Score::volume(int row, int channel, uint8_t volumeColumn) { cell(row, channel).volume = volumeColumn; }

void Score::effect(int row, int channel, uint8_t effect, uint8_t param) {
    itwriter::Cell& c = cell(row, channel);
    c.effect = effect;
    c.param = param;
}

void Score::effectOver(int channel, int from, int to, uint8_t effect, uint8_t param) {
    // Rows at or past ROWS are skipped, so a span may run off the pattern end.
    for (int row = from; row < to && row < ROWS; ++row) {
        itwriter::Cell& c = cell(row, channel);
        if (c.effect != itwriter::FX_NONE)
            continue;
        c.effect = effect;
        c.param = param;
    }
}

void Score::ramp(int channel, int from, int to, int fromVolume, int toVolume, int every) {
    for (int row = from; row <= to; row += every) {
        // x runs from 0 to 1 across the span; a one-row span takes toVolume. For ramp(ch, 2, 126,
        // 14, 40), row 64 gives x = 0.5 and volume 27.
        const double x = to == from ? 1.0 : static_cast<double>(row - from) / (to - from);
        itwriter::Cell& c = cell(row, channel);
        // A note's own volume, set by play, wins over the ramp.
        if (c.volume == itwriter::VOL_NONE)
            c.volume = itwriter::vol::set(static_cast<int>(std::lround(fromVolume + x * (toVolume - fromVolume))));
    }
}

void Score::phrase(int channel, uint8_t sample, const std::vector<Step>& steps, int rowOffset) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const int row = s.row + rowOffset;
        play(row, channel, s.note, sample, s.volume);
        const int end = row + s.length;
        // A note starting exactly at the end needs no cut: THEME's six-row A4 at row 0 runs
        // straight into the note at row 6. Length 0 never cuts.
        const bool nextStartsThere = i + 1 < steps.size() && steps[i + 1].row + rowOffset == end;
        if (s.length > 0 && end < ROWS && !nextStartsThere)
            cut(end, channel);
    }
}

void Score::singingPhrase(int channel, uint8_t sample, const std::vector<Step>& steps, uint8_t vibrato, int rowOffset) {
    phrase(channel, sample, steps, rowOffset);
    // The vibrato starts after the attack, as a singer's does.
    for (const Step& s : steps)
        if (s.length >= 6)
            effectOver(channel, s.row + rowOffset + 2, s.row + rowOffset + s.length, itwriter::FX_VIBRATO, vibrato);
}

void Score::echo(int from, int to, int delay, double volumeScale) {
    // Walking upwards from the last row keeps row + delay inside the pattern and reads each source
    // before it could be overwritten.
    for (int row = ROWS - 1 - delay; row >= 0; --row) {
        const itwriter::Cell& source = cell(row, from);
        itwriter::Cell& target = cell(row + delay, to);
        if (source.hasNote()) {
            target.note = source.note;
            target.instrument = source.instrument;
        }
        // Only plain levels up to 64 are scaled, e.g. 48 at 0.45 gives 22.
        if (source.volume <= 64)
            target.volume = itwriter::vol::set(static_cast<int>(std::lround(source.volume * volumeScale)));
        if (source.effect == itwriter::FX_VIBRATO || source.effect == itwriter::FX_TONE_PORTA) {
            target.effect = source.effect;
            target.param = source.param;
        }
    }
}

}  // namespace music
