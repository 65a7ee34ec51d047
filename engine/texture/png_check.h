// A structural check of PNG files, made before DevIL decodes them. DevIL's
// read callback for libpng ignores short reads, so a PNG cut inside its
// chunks, or with a chunk length past the end of the file, makes libpng read
// stale bytes forever. The check walks the chunks and lets through only files
// that libpng can finish reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace texture_detail {

// True for the PNG signature followed by an IHDR chunk with a picture size
// within the loader's limits, chunks whose lengths and CRCs hold, a single
// run of IDAT chunks and, last, an IEND chunk inside the data.
bool isPngDataSound(const uint8_t* data, std::size_t size);

}  // namespace texture_detail
