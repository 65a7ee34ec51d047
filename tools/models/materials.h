// The materials of our models and the texture map each one names. Map file
// names stay within 10 characters so that every 3DS reader accepts them.
#pragma once

#include "model3ds.h"

namespace models {

// The television.
model3ds::Material woodMaterial();      // cabinet and legs, "wood.jpg"
model3ds::Material bakeliteMaterial();  // bezel, back and panel, "dark.jpg"
model3ds::Material metalMaterial();     // knobs, trim and antenna, "metal.jpg"
model3ds::Material grilleMaterial();    // speaker cloth, "grille.jpg"
model3ds::Material glassMaterial();     // the tube's glass, a soft reflection "glass.jpg"

// The picture surface behind the glass, "screen.jpg": the scene binds the live
// screen copy instead, but a map must exist for the lists to carry texels.
model3ds::Material screenMaterial();

model3ds::Material goldMaterial();    // the coins, "gold.jpg", drawn sphere-mapped
model3ds::Material fabricMaterial();  // the sofa, untextured
model3ds::Material skyMaterial();     // the dome, "skymap.jpg"; the scene binds its own

}  // namespace models
