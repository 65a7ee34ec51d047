// Writing music into a pattern in musical terms: the channel layout shared by
// every section, the grid of rows, beats and bars, and helpers for notes with
// lengths, volume ramps and a delayed echo of a voice.
#pragma once

#include <cstdint>
#include <vector>

#include "itwriter.h"

namespace music {

// One instrument role per channel, the same in every pattern.
enum Channel {
    CH_KICK,
    CH_CLAP,
    CH_HATS,
    CH_TICK,
    CH_BASS,
    CH_PAD1,
    CH_PAD2,
    CH_PAD3,
    CH_LEAD,
    CH_ECHO,
    CH_ARP,
    CH_TEXTURE,
    CH_FX,
    CHANNEL_COUNT
};

// 128 rows at speed 6 and 125 BPM: 8 bars of 4/4 in 16th-note rows, 15.36 s.
constexpr int ROWS = 128;
constexpr int BAR = 16;
constexpr int BEAT = 4;
constexpr int SPEED = 6;
constexpr int TEMPO = 125;

// A note with its length in rows (0: let it ring until the channel's next note).
struct Step {
    int row;
    uint8_t note;
    int length;
    int volume;
};

class Score {
public:
    Score() : pattern_(ROWS, CHANNEL_COUNT) {}

    const itwriter::Pattern& pattern() const { return pattern_; }

    void play(int row, int channel, uint8_t note, uint8_t sample, int volume);
    // Silences the channel at the row.
    void cut(int row, int channel) { cell(row, channel).note = itwriter::NOTE_CUT; }
    // Cuts the note `ticks` ticks into the row (0..SPEED-1: a short staccato).
    void cutAfterTicks(int row, int channel, int ticks);
    // A volume-column value alone: changes a sounding note's volume.
    void volume(int row, int channel, uint8_t volumeColumn);
    void effect(int row, int channel, uint8_t effect, uint8_t param);
    // Keeps an effect running over rows [from, to) where no other effect is set
    // (vibrato, slides: effects that act only on the rows that carry them).
    void effectOver(int channel, int from, int to, uint8_t effect, uint8_t param);
    // Sets the volume on every `every` rows from `from` to `to` (inclusive),
    // moving linearly from one level to the other.
    void ramp(int channel, int from, int to, int fromVolume, int toVolume, int every = 2);
    // Notes played one after another on a channel, each cut when its length ends
    // unless the next one starts there.
    void phrase(int channel, uint8_t sample, const std::vector<Step>& steps, int rowOffset = 0);
    // phrase(), with vibrato sung into every note of six rows or more.
    void singingPhrase(int channel, uint8_t sample, const std::vector<Step>& steps, uint8_t vibrato, int rowOffset = 0);
    // Copies the notes and plain volumes of one channel onto another, `delay`
    // rows later and scaled in volume, dropping what falls past the pattern end.
    void echo(int from, int to, int delay, double volumeScale);

private:
    itwriter::Cell& cell(int row, int channel) { return pattern_.at(row, channel); }

    itwriter::Pattern pattern_;
};

}  // namespace music
