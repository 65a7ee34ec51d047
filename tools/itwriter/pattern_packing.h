// IT's packed pattern encoding, kept apart from the file layout so that the
// row compression can be read (and tested through a reader) on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "itwriter.h"

namespace itwriter {

// The packed data of one pattern, without the 8-byte pattern header.
std::vector<uint8_t> packPattern(const Pattern& pattern);

}  // namespace itwriter
