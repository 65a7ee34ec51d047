/*
 * Checks a Module against IT format limits and throws std::invalid_argument, with an "itwriter: "
 * prefix, for the first item that fails. validateModule tests module-wide values and the channel
 * tables, then the sample, pattern and order counts and each order, then every sample and every
 * pattern in index order, stopping at the first failure. Messages number samples from 1 and
 * patterns, rows and channels from 0.
 */
#include "module_validation.h"

#include <stdexcept>
#include <string>

namespace itwriter {
namespace {

// Upper limits; orders stop at 255 because the file stores the order count plus one end marker.
constexpr size_t MAX_SAMPLES = 99;
constexpr size_t MAX_PATTERNS = 200;
constexpr size_t MAX_ORDERS = 255;  // the file adds the end marker

[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument("itwriter: " + what); }

// Bounds are inclusive: a tempo of 31 against 32..255 fails with "tempo must be 32..255, got 31".
void checkRange(const std::string& what, int value, int low, int high) {
    if (value < low || value > high)
        fail(what + " must be " + std::to_string(low) + ".." + std::to_string(high) + ", got " + std::to_string(value));
}

bool validNote(uint8_t n) {
    return n <= NOTE_MAX || n == NOTE_FADE || n == NOTE_CUT || n == NOTE_OFF || n == NOTE_NONE;
}

// Accepts 0..124, 128..212 and VOL_NONE; 125..127 and other values above 212 fail.
bool validVolumeColumn(uint8_t v) { return v <= 124 || (v >= 128 && v <= 212) || v == VOL_NONE; }

void checkSample(const Sample& s, size_t index) {
    const std::string what = "sample " + std::to_string(index + 1);
    // A sample holds frames of one width only.
    if (!s.data8.empty() && !s.data16.empty())
        fail(what + " has both 8-bit and 16-bit data");
    checkRange(what + " default volume", s.defaultVolume, 0, 64);
    checkRange(what + " global volume", s.globalVolume, 0, 64);
    if (s.c5Speed == 0 || s.c5Speed > 9999999)
        fail(what + " C-5 speed must be 1..9999999 Hz, got " + std::to_string(s.c5Speed));
    // Non-looping samples skip this; a loop needs begin < end <= length, so a 100-frame sample
    // accepts 0..100 but not 50..50 or 0..101.
    if (s.loop.mode != LoopMode::None && (s.loop.begin >= s.loop.end || s.loop.end > s.length()))
        fail(what + " loop " + std::to_string(s.loop.begin) + ".." + std::to_string(s.loop.end) +
             " is not inside its " + std::to_string(s.length()) + " frames");
}

void checkPattern(const Pattern& p, size_t index, const Module& m) {
    const std::string what = "pattern " + std::to_string(index);
    // Each pattern must have exactly the module's channel count.
    if (p.channels() != m.channels)
        fail(what + " has " + std::to_string(p.channels()) + " channels, the module " + std::to_string(m.channels));
    for (int row = 0; row < p.rows(); ++row) {
        for (int ch = 0; ch < p.channels(); ++ch) {
            const Cell& c = p.at(row, ch);
            const std::string at = what + " row " + std::to_string(row) + " channel " + std::to_string(ch);
            if (!validNote(c.note))
                fail(at + ": invalid note " + std::to_string(c.note));
            // Instrument 0 passes as none; with 3 samples, values 1..3 pass and 4 fails.
            if (c.instrument > m.samples.size())
                fail(at + ": sample " + std::to_string(c.instrument) + " does not exist");
            if (!validVolumeColumn(c.volume))
                fail(at + ": invalid volume column value " + std::to_string(c.volume));
            if (c.effect > FX_MIDI_MACRO)
                fail(at + ": invalid effect " + std::to_string(c.effect));
        }
    }
}

void checkChannelTable(const std::string& what, const std::vector<uint8_t>& table, int channels) {
    // A table is either empty or has one entry per channel, and each entry must be 0..64.
    if (!table.empty() && table.size() != static_cast<size_t>(channels))
        fail(what + " has " + std::to_string(table.size()) + " entries for " + std::to_string(channels) + " channels");
    for (size_t i = 0; i < table.size(); ++i) checkRange(what + " entry " + std::to_string(i), table[i], 0, 64);
}

}  // namespace

void validateModule(const Module& m) {
    checkRange("channels", m.channels, 1, MAX_CHANNELS);
    checkRange("speed", m.speed, 1, 255);
    checkRange("tempo", m.tempo, 32, 255);
    checkRange("global volume", m.globalVolume, 0, 128);
    checkRange("mix volume", m.mixVolume, 0, 128);
    checkRange("separation", m.separation, 0, 128);
    checkChannelTable("channel pan", m.channelPan, m.channels);
    checkChannelTable("channel volume", m.channelVolume, m.channels);

    if (m.samples.size() > MAX_SAMPLES)
        fail("at most " + std::to_string(MAX_SAMPLES) + " samples, got " + std::to_string(m.samples.size()));
    if (m.patterns.size() > MAX_PATTERNS)
        fail("at most " + std::to_string(MAX_PATTERNS) + " patterns, got " + std::to_string(m.patterns.size()));
    if (m.orders.empty())
        fail("the order list is empty");
    if (m.orders.size() > MAX_ORDERS)
        fail("at most " + std::to_string(MAX_ORDERS) + " orders, got " + std::to_string(m.orders.size()));

    // ORDER_SKIP entries are exempt; every other order must be a valid pattern index.
    for (size_t i = 0; i < m.orders.size(); ++i)
        if (m.orders[i] != ORDER_SKIP && m.orders[i] >= m.patterns.size())
            fail("order " + std::to_string(i) + " names pattern " + std::to_string(m.orders[i]) +
                 ", which does not exist");
    for (size_t i = 0; i < m.samples.size(); ++i) checkSample(m.samples[i], i);
    for (size_t i = 0; i < m.patterns.size(); ++i) checkPattern(m.patterns[i], i, m);
}

}  // namespace itwriter
