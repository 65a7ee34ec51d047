// Each non-empty cell is written as a channel byte, an optional mask byte and
// the fields the mask announces. A field equal to the channel's previous one
// is announced by a "repeat" bit instead of being written again, and a mask
// equal to the channel's previous mask is not written again: that is what IT
// itself produces, so readers see files shaped like the tracker's own.
#include "pattern_packing.h"

#include <array>

namespace itwriter {
namespace {

constexpr uint8_t MASK_NOTE = 0x01;
constexpr uint8_t MASK_INSTRUMENT = 0x02;
constexpr uint8_t MASK_VOLUME = 0x04;
constexpr uint8_t MASK_EFFECT = 0x08;
constexpr uint8_t MASK_LAST_NOTE = 0x10;
constexpr uint8_t MASK_LAST_INSTRUMENT = 0x20;
constexpr uint8_t MASK_LAST_VOLUME = 0x40;
constexpr uint8_t MASK_LAST_EFFECT = 0x80;
constexpr uint8_t CHANNEL_HAS_MASK = 0x80;

// What a reader remembers per channel while it walks one pattern. -1 means
// "nothing yet", so the first use of every field is written out in full.
struct ChannelMemory {
    int mask = -1;
    int note = -1;
    int instrument = -1;
    int volume = -1;
    int effect = -1;  // (effect << 8) | param
};

}  // namespace

std::vector<uint8_t> packPattern(const Pattern& pattern) {
    std::vector<uint8_t> out;
    std::array<ChannelMemory, MAX_CHANNELS> memory{};

    for (int row = 0; row < pattern.rows(); ++row) {
        for (int ch = 0; ch < pattern.channels(); ++ch) {
            const Cell& cell = pattern.at(row, ch);
            ChannelMemory& mem = memory[static_cast<size_t>(ch)];
            uint8_t mask = 0;
            std::vector<uint8_t>::size_type fieldsAt = 0;
            uint8_t fields[5];

            if (cell.hasNote()) {
                if (mem.note == cell.note) {
                    mask |= MASK_LAST_NOTE;
                } else {
                    mask |= MASK_NOTE;
                    fields[fieldsAt++] = cell.note;
                    mem.note = cell.note;
                }
            }
            if (cell.instrument != 0) {
                if (mem.instrument == cell.instrument) {
                    mask |= MASK_LAST_INSTRUMENT;
                } else {
                    mask |= MASK_INSTRUMENT;
                    fields[fieldsAt++] = cell.instrument;
                    mem.instrument = cell.instrument;
                }
            }
            if (cell.volume != VOL_NONE) {
                if (mem.volume == cell.volume) {
                    mask |= MASK_LAST_VOLUME;
                } else {
                    mask |= MASK_VOLUME;
                    fields[fieldsAt++] = cell.volume;
                    mem.volume = cell.volume;
                }
            }
            if (cell.effect != FX_NONE || cell.param != 0) {
                const int effect = (cell.effect << 8) | cell.param;
                if (mem.effect == effect) {
                    mask |= MASK_LAST_EFFECT;
                } else {
                    mask |= MASK_EFFECT;
                    fields[fieldsAt++] = cell.effect;
                    fields[fieldsAt++] = cell.param;
                    mem.effect = effect;
                }
            }
            if (mask == 0)
                continue;

            const uint8_t channelByte = static_cast<uint8_t>(ch + 1);
            if (mem.mask == mask) {
                out.push_back(channelByte);
            } else {
                out.push_back(channelByte | CHANNEL_HAS_MASK);
                out.push_back(mask);
                mem.mask = mask;
            }
            out.insert(out.end(), fields, fields + fieldsAt);
        }
        out.push_back(0);
    }
    return out;
}

}  // namespace itwriter
