// The texture maps that the models' materials name, painted like the demo's
// other pictures and written beside the models.
#pragma once

#include <vector>

#include "picture_catalogue.h"

namespace models {

const std::vector<pictures::PictureEntry>& textureMapCatalogue();

}  // namespace models
