// The painters of the individual pictures. Each fills a Raster of the size
// the catalogue gives it; all of them scale with the raster's size.
#pragma once

#include "raster.h"

namespace pictures {

// The television world of the opening and the static layer.
void paintStatic(Raster& r);
void paintFace(Raster& r);
void paintEye(Raster& r);
void paintTubeFrame(Raster& r);
void paintFlash(Raster& r);

// Alpha sprites of the opening and the overlay.
void paintReticle(Raster& r);
void paintEmblem(Raster& r);
void paintBirds(Raster& r);

// The closing sky.
void paintSky(Raster& r);
void paintClouds(Raster& r);

// Lens-flare sprites, all on black and drawn additively.
void paintFlareDisc(Raster& r);
void paintFlareRing(Raster& r);
void paintStreaks(Raster& r);
void paintHalo(Raster& r);
void paintRays(Raster& r);
void paintSunGlow(Raster& r);

}  // namespace pictures
