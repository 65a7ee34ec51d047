// A structural check of JPEG files, made before DevIL decodes them: the
// segments before the image data lie inside the file, a frame header gives a
// picture size within the loader's limits, and the image data ends with the
// end-of-image marker. libjpeg reads a file cut short as a picture padded with
// grey; such a file is damaged and refused here instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace texture_detail {

bool isJpegDataSound(const uint8_t* data, std::size_t size);

}  // namespace texture_detail
