// The builders of the demo's six models. Coordinates are the room's: y up,
// the television at the origin facing +z, the floor at y = -1.8.
#pragma once

#include "model3ds.h"

namespace models {

constexpr float kFloorY = -1.8f;

model3ds::Scene buildContainer();   // faces.3ds
model3ds::Scene buildCoin();        // dollar.3ds
model3ds::Scene buildTelevision();  // tv.3ds
model3ds::Scene buildScreen();      // screen.3ds
model3ds::Scene buildSofa();        // sofa.3ds
model3ds::Scene buildSkyDome();     // sky.3ds

}  // namespace models
