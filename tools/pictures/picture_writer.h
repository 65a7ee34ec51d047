// Writes a Raster as JPEG or PNG (chosen by the file name) through DevIL.
#pragma once

#include <string>

#include "raster.h"

namespace pictures {

// Throws std::runtime_error with the path when the file cannot be written.
void writePicture(const Raster& raster, const std::string& path);

}  // namespace pictures
