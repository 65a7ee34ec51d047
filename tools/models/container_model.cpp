// The coins' container: the cube from -1 to 1 that the cube list draws, with
// its faces pointing inward, since the coins collide with it from inside. It
// is never drawn; the physics turns it into a static triangle tree.
#include "mesh_builder.h"
#include "models.h"

namespace models {

model3ds::Scene buildContainer() {
    MeshBuilder b("faces", "", false);
    uint16_t corner[8];
    for (int i = 0; i < 8; ++i) {
        corner[i] = b.point({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    }
    // Each side's corners in order round the side, facing the centre.
    const int sides[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    const Vec3 inward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int s = 0; s < 6; ++s) {
        b.quad(corner[sides[s][0]], corner[sides[s][1]], corner[sides[s][2]], corner[sides[s][3]], inward[s], 1u << s);
    }

    model3ds::Scene scene;
    addWithNode(scene, b);
    return scene;
}

}  // namespace models
