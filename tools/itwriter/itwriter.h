// itwriter: builds Impulse Tracker (.it) modules in memory and writes them out.
//
// A module is plain data: fill in an itwriter::Module and hand it to
// writeModule() (bytes) or saveModule() (a file). The files are sample-mode IT
// modules (no instruments): every note plays one of the module's samples
// directly, so "instrument" in a Cell means the 1-based sample number.
//
// What can be expressed:
//   - samples: 8- or 16-bit signed mono PCM, with an optional forward or
//     ping-pong loop, a C-5 playback rate, default and global volume;
//   - song settings: initial speed (ticks per row), tempo (BPM), global
//     volume, mix volume, channel count with per-channel pan and volume;
//   - the order list (pattern numbers, or ORDER_SKIP);
//   - patterns of 1..200 rows over the module's channels, each cell holding a
//     note, a sample number, a volume-column value and one effect with its
//     parameter. Patterns are stored with IT's packed row encoding, including
//     its "same as last time" compression of masks and values.
//
// A minimal song, one looping square wave played at C-5 for one pattern:
//
//   itwriter::Module m;
//   m.name = "demo";
//   m.channels = 1;
//   m.speed = 6; m.tempo = 125;
//   std::vector<int16_t> wave(64);
//   for (size_t i = 0; i < wave.size(); ++i) wave[i] = i < 32 ? 12000 : -12000;
//   m.samples.push_back(itwriter::Sample::pcm16("square", wave));
//   m.samples.back().loop = {itwriter::LoopMode::Forward, 0, 64};
//   itwriter::Pattern p(64, m.channels);
//   p.at(0, 0) = itwriter::Cell::play(itwriter::note(itwriter::C, 5), 1);
//   m.patterns.push_back(p);
//   m.orders = {0};
//   itwriter::saveModule(m, "demo.it");
//
// Invalid modules (out-of-range values, orders naming missing patterns, loops
// outside their sample, cells beyond the channel count...) are rejected by
// writeModule()/saveModule() with std::invalid_argument whose message names
// the offending item; nothing is written then. saveModule() reports an
// unwritable path with std::runtime_error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace itwriter {

// ---- Notes ---------------------------------------------------------------

// Note values as IT stores them: 0 is C-0, 60 is C-5 (the note at which a
// sample plays at its c5Speed), 119 is B-9.
enum NoteName : uint8_t { C = 0, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

constexpr uint8_t note(NoteName name, int octave) { return static_cast<uint8_t>(octave * 12 + name); }

constexpr uint8_t NOTE_MAX = 119;
constexpr uint8_t NOTE_FADE = 246;  // fade the playing note out
constexpr uint8_t NOTE_CUT = 254;   // silence the channel at once
constexpr uint8_t NOTE_OFF = 255;   // release; a looping sample keeps sounding
constexpr uint8_t NOTE_NONE = 253;  // no note in the cell (never written)

// ---- Volume column ---------------------------------------------------------
// The volume column holds one of several commands, each in its own value
// range. The helpers build them; Cell::volume = VOL_NONE leaves it empty.

constexpr uint8_t VOL_NONE = 0xFF;

namespace vol {
constexpr uint8_t set(int v) { return static_cast<uint8_t>(v); }              // 0..64
constexpr uint8_t fineUp(int x) { return static_cast<uint8_t>(65 + x); }      // 0..9
constexpr uint8_t fineDown(int x) { return static_cast<uint8_t>(75 + x); }    // 0..9
constexpr uint8_t slideUp(int x) { return static_cast<uint8_t>(85 + x); }     // 0..9
constexpr uint8_t slideDown(int x) { return static_cast<uint8_t>(95 + x); }   // 0..9
constexpr uint8_t portaDown(int x) { return static_cast<uint8_t>(105 + x); }  // 0..9
constexpr uint8_t portaUp(int x) { return static_cast<uint8_t>(115 + x); }    // 0..9
constexpr uint8_t pan(int p) { return static_cast<uint8_t>(128 + p); }        // 0..64
constexpr uint8_t tonePorta(int x) { return static_cast<uint8_t>(193 + x); }  // 0..9
constexpr uint8_t vibrato(int x) { return static_cast<uint8_t>(203 + x); }    // 0..9
}  // namespace vol

// ---- Effects ---------------------------------------------------------------
// IT's effect letters A..Z are stored as 1..26. Parameters are plain bytes;
// where a parameter has two nibbles, (x << 4) | y is written xy below.

enum Effect : uint8_t {
    FX_NONE = 0,
    FX_SET_SPEED = 1,          // Axx: ticks per row (1..255)
    FX_POSITION_JUMP = 2,      // Bxx: continue at order xx
    FX_PATTERN_BREAK = 3,      // Cxx: continue at row xx of the next order
    FX_VOLUME_SLIDE = 4,       // Dxy: x0 up, 0y down, xF/Fy fine
    FX_PORTA_DOWN = 5,         // Exx
    FX_PORTA_UP = 6,           // Fxx
    FX_TONE_PORTA = 7,         // Gxx: slide towards the cell's note
    FX_VIBRATO = 8,            // Hxy: speed x, depth y
    FX_TREMOR = 9,             // Ixy
    FX_ARPEGGIO = 10,          // Jxy: note, +x, +y semitones
    FX_VIBRATO_VOLSLIDE = 11,  // Kxy
    FX_PORTA_VOLSLIDE = 12,    // Lxy
    FX_CHANNEL_VOLUME = 13,    // Mxx: 0..64
    FX_CHANNEL_VOLSLIDE = 14,  // Nxy
    FX_SAMPLE_OFFSET = 15,     // Oxx: start at xx * 256 samples
    FX_PAN_SLIDE = 16,         // Pxy
    FX_RETRIGGER = 17,         // Qxy
    FX_TREMOLO = 18,           // Rxy
    FX_SPECIAL = 19,           // Sxy: see special() below
    FX_SET_TEMPO = 20,         // Txx: BPM (32..255)
    FX_FINE_VIBRATO = 21,      // Uxy
    FX_GLOBAL_VOLUME = 22,     // Vxx: 0..128
    FX_GLOBAL_VOLSLIDE = 23,   // Wxy
    FX_SET_PAN = 24,           // Xxx: 0 left .. 255 right
    FX_PANBRELLO = 25,         // Yxy
    FX_MIDI_MACRO = 26,        // Zxx
};

// Sxy sub-commands used most: SCx cuts the note after x ticks, SDx delays
// it by x ticks, SBx loops within a pattern.
constexpr uint8_t special(uint8_t sub, uint8_t x) { return static_cast<uint8_t>((sub << 4) | (x & 0x0F)); }
constexpr uint8_t SPECIAL_PATTERN_LOOP = 0xB;
constexpr uint8_t SPECIAL_NOTE_CUT = 0xC;
constexpr uint8_t SPECIAL_NOTE_DELAY = 0xD;

// ---- Data ----------------------------------------------------------------

// One pattern cell. Every field is independent; an all-default Cell is empty.
struct Cell {
    uint8_t note = NOTE_NONE;   // 0..119, NOTE_FADE, NOTE_CUT, NOTE_OFF
    uint8_t instrument = 0;     // 1-based sample number, 0 = none
    uint8_t volume = VOL_NONE;  // a vol:: value, or VOL_NONE
    uint8_t effect = FX_NONE;   // an Effect, or FX_NONE
    uint8_t param = 0;          // the effect's parameter

    // A note on a sample, optionally with a volume-column value.
    static Cell play(uint8_t note, uint8_t sample, uint8_t volume = VOL_NONE) {
        Cell c;
        c.note = note;
        c.instrument = sample;
        c.volume = volume;
        return c;
    }
    // An effect alone.
    static Cell fx(uint8_t effect, uint8_t param) {
        Cell c;
        c.effect = effect;
        c.param = param;
        return c;
    }

    bool hasNote() const { return note != NOTE_NONE; }
    bool empty() const {
        return !hasNote() && instrument == 0 && volume == VOL_NONE && effect == FX_NONE && param == 0;
    }
    bool operator==(const Cell& o) const {
        return note == o.note && instrument == o.instrument && volume == o.volume && effect == o.effect &&
               param == o.param;
    }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};

// A grid of rows x channels cells, all empty at first.
class Pattern {
public:
    Pattern(int rows, int channels);

    int rows() const { return rows_; }
    int channels() const { return channels_; }

    // Throws std::out_of_range for a row or channel outside the grid.
    Cell& at(int row, int channel);
    const Cell& at(int row, int channel) const;

private:
    int rows_;
    int channels_;
    std::vector<Cell> cells_;
};

enum class LoopMode : uint8_t { None, Forward, PingPong };

struct Loop {
    LoopMode mode = LoopMode::None;
    uint32_t begin = 0;  // first sample frame of the loop
    uint32_t end = 0;    // one past its last frame; begin < end <= length
};

// Mono PCM. Exactly one of data8/data16 holds the frames (both empty: a
// silent, absent sample slot).
struct Sample {
    std::string name;             // up to 25 characters are kept
    std::vector<int8_t> data8;    // 8-bit signed frames
    std::vector<int16_t> data16;  // 16-bit signed frames
    uint32_t c5Speed = 8363;      // playback rate in Hz of note C-5
    uint8_t defaultVolume = 64;   // 0..64, used when a note has no volume
    uint8_t globalVolume = 64;    // 0..64, scales every playback
    Loop loop;

    static Sample pcm8(std::string name, std::vector<int8_t> frames, uint32_t c5Speed = 8363);
    static Sample pcm16(std::string name, std::vector<int16_t> frames, uint32_t c5Speed = 8363);

    uint32_t length() const;
};

constexpr uint8_t ORDER_SKIP = 254;  // order entry that is passed over
constexpr int MAX_CHANNELS = 64;
constexpr int MAX_ROWS = 200;
constexpr uint8_t PAN_CENTRE = 32;  // channel pan 0 (left) .. 64 (right)

struct Module {
    std::string name;                    // up to 25 characters are kept
    int channels = 4;                    // 1..64 channels in use; the rest are off
    uint8_t speed = 6;                   // initial ticks per row, 1..255
    uint8_t tempo = 125;                 // initial BPM, 32..255
    uint8_t globalVolume = 128;          // 0..128
    uint8_t mixVolume = 48;              // 0..128
    uint8_t separation = 128;            // stereo separation 0..128
    std::vector<uint8_t> channelPan;     // per channel 0..64; empty = all centre
    std::vector<uint8_t> channelVolume;  // per channel 0..64; empty = all 64
    std::vector<uint8_t> orders;         // pattern numbers or ORDER_SKIP, up to 255
    std::vector<Sample> samples;         // up to 99; notes name them 1-based
    std::vector<Pattern> patterns;       // up to 200; each with `channels` columns
};

// The complete .it file.
std::vector<uint8_t> writeModule(const Module& module);

// writeModule() into a file at path.
void saveModule(const Module& module, const std::string& path);

}  // namespace itwriter
