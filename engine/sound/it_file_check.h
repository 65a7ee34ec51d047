// A structural check of Impulse Tracker files. The decoder loads a truncated
// module without complaint (the missing parts just play as silence), so the
// layer checks that everything an IT file points at lies inside the file.
#pragma once

#include <cstddef>
#include <cstdint>

// True when data is not an IT file at all (other formats are left to the
// decoder) or when it is one whose header, order list, offset tables, sample
// headers, sample data and patterns all lie within `size` bytes.
bool itFileIsComplete(const uint8_t* data, size_t size);
