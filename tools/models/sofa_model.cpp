// A three-seat sofa a few units in front of the television, facing it (-z).
// Untextured: it is lit, fogged and traced as wireframe every frame, so it is
// built from a handful of rounded blocks of modest tessellation.
#include <string>

#include "materials.h"
#include "mesh_builder.h"
#include "models.h"

namespace models {

namespace {

constexpr float kCentreZ = 8.0f;  // the seat's middle, in front of the set
constexpr int kSegments = 16, kRings = 8;

struct Block {
    const char* name;
    Vec3 centre;
    Vec3 half;
    float roundness;
};

}  // namespace

model3ds::Scene buildSofa() {
    const float z = kCentreZ, floor = kFloorY;
    const Block blocks[] = {
        {"base", {0, floor + 0.75f, z + 0.2f}, {3.1f, 0.5f, 1.35f}, 0.25f},
        {"seatL", {-1.52f, floor + 1.5f, z - 0.2f}, {1.5f, 0.3f, 1.05f}, 0.35f},
        {"seatR", {1.52f, floor + 1.5f, z - 0.2f}, {1.5f, 0.3f, 1.05f}, 0.35f},
        {"back", {0, floor + 2.0f, z + 1.3f}, {3.1f, 1.5f, 0.35f}, 0.25f},
        {"pillowL", {-1.52f, floor + 2.55f, z + 0.7f}, {1.45f, 0.75f, 0.28f}, 0.45f},
        {"pillowR", {1.52f, floor + 2.55f, z + 0.7f}, {1.45f, 0.75f, 0.28f}, 0.45f},
        {"armL", {-3.45f, floor + 1.45f, z + 0.15f}, {0.4f, 1.05f, 1.5f}, 0.3f},
        {"armR", {3.45f, floor + 1.45f, z + 0.15f}, {0.4f, 1.05f, 1.5f}, 0.3f},
    };
    model3ds::Scene scene;
    scene.addMaterial(fabricMaterial());
    for (const Block& block : blocks) {
        MeshBuilder b(block.name, "Fabric", false);
        b.roundedBox(block.centre, block.half, block.roundness, kSegments, kRings, 1);
        addWithNode(scene, b);
    }
    MeshBuilder legs("legs", "Fabric", false);
    for (float x : {-3.5f, 3.5f}) {
        for (float dz : {-1.1f, 1.4f}) {
            const float profile[][2] = {{0, 0}, {0.12f, 0}, {0.08f, 0.3f}, {0, 0.3f}};
            legs.lathe(
                {x, floor + 0.3f, z + dz}, {0, -1, 0}, 4,
                [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); }, 8, 1);
        }
    }
    addWithNode(scene, legs);
    return scene;
}

}  // namespace models
