#include "picture_catalogue.h"

#include "painters.h"

namespace pictures {

// Sizes that matter to the scenes: the static rows read up to 1023 texels
// across; the rolling pictures need power-of-two heights for their row wrap;
// the panel is 256 x 256; the tube frame covers a 4:3 screen; sprites drawn at
// their own size (birds, emblem) must fit the 1024 x 768 view.
const std::vector<PictureEntry>& pictureCatalogue() {
    static const std::vector<PictureEntry> catalogue = {
        {"noise.jpg", 1024, 512, false, paintStatic},    {"face.jpg", 256, 256, false, paintFace},
        {"eye.jpg", 256, 256, false, paintEye},          {"tv.jpg", 1024, 768, false, paintTubeFrame},
        {"flash.jpg", 256, 256, false, paintFlash},      {"form.png", 256, 256, true, paintReticle},
        {"bb.png", 256, 256, true, paintEmblem},         {"birds.png", 512, 256, true, paintBirds},
        {"sky.jpg", 1024, 512, false, paintSky},         {"clouds.jpg", 512, 512, false, paintClouds},
        {"flare1.jpg", 256, 256, false, paintFlareDisc}, {"flare2.jpg", 256, 256, false, paintFlareRing},
        {"streaks.jpg", 256, 256, false, paintStreaks},  {"halo.jpg", 256, 256, false, paintHalo},
        {"rays.jpg", 256, 256, false, paintRays},        {"sun.jpg", 256, 256, false, paintSunGlow},
    };
    return catalogue;
}

}  // namespace pictures
