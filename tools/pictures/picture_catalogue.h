// Every picture the demo loads from data/, with the size and channels the
// scenes rely on and the painter that draws it.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace pictures {

struct PictureEntry {
    std::string fileName;  // the extension picks JPEG or PNG
    int width;
    int height;
    bool hasAlpha;
    void (*paint)(Raster&);
};

const std::vector<PictureEntry>& pictureCatalogue();

}  // namespace pictures
