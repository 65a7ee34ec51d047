// The value types of a module: the pattern grid and the sample constructors.
#include "itwriter.h"

#include <stdexcept>
#include <utility>

namespace itwriter {

// Invalid sizes throw before any storage is made, so each Pattern holds at least one cell.
Pattern::Pattern(int rows, int channels) : rows_(rows), channels_(channels) {
    if (rows < 1 || rows > MAX_ROWS)
        throw std::invalid_argument("pattern rows must be 1.." + std::to_string(MAX_ROWS) + ", got " +
                                    std::to_string(rows));
    if (channels < 1 || channels > MAX_CHANNELS)
        throw std::invalid_argument("pattern channels must be 1.." + std::to_string(MAX_CHANNELS) + ", got " +
                                    std::to_string(channels));
    // Cells are stored row-major in one vector of rows x channels default cells, for example 256
    // for 64 rows and 4 channels.
    cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(channels));
}

// Reuses the const overload's bounds check and casts the constness back off, which is sound
// because this object is non-const here.
Cell& Pattern::at(int row, int channel) { return const_cast<Cell&>(std::as_const(*this).at(row, channel)); }

const Cell& Pattern::at(int row, int channel) const {
    if (row < 0 || row >= rows_ || channel < 0 || channel >= channels_)
        throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(channel) + ") outside a " +
                                std::to_string(rows_) + "x" + std::to_string(channels_) + " pattern");
    // Row-major index: in a 4-channel pattern, cell (2, 3) is element 2*4+3 = 11.
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

Sample Sample::pcm8(std::string name, std::vector<int8_t> frames, uint32_t c5Speed) {
    Sample s;
    s.name = std::move(name);
    s.data8 = std::move(frames);
    s.c5Speed = c5Speed;
    return s;
}

Sample Sample::pcm16(std::string name, std::vector<int16_t> frames, uint32_t c5Speed) {
    Sample s;
    s.name = std::move(name);
    s.data16 = std::move(frames);
    s.c5Speed = c5Speed;
    return s;
}

// Counts frames, not bytes: data16 decides when it has any, otherwise data8's size is used.
uint32_t Sample::length() const { return static_cast<uint32_t>(data16.empty() ? data8.size() : data16.size()); }

}  // namespace itwriter
