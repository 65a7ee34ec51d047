// The picture surface just behind the television's glass. The room scene binds
// the live screen copy and draws this mesh unlit, so its texels run 0..1 over
// the picture with v = 0 at the bottom, as the copy lies in the texture.
#include "materials.h"
#include "mesh_builder.h"
#include "models.h"
#include "tube_outline.h"

namespace models {

model3ds::Scene buildScreen() {
    constexpr float kEdgeZ = 0.66f, kBulge = 0.12f;  // everywhere behind the glass
    MeshBuilder b("screen", "Phosphor", true);
    const auto& outline = tubeOutline();
    const int columns = static_cast<int>(outline.size()), rows = 5;
    // The tube's corners are rounded, so the picture's own corners fall just
    // outside them, as on a real set.
    b.grid(
        columns, rows,
        [&](int s, int t) {
            return tubeSurfacePoint(outline[s % columns], static_cast<float>(t) / rows, kEdgeZ, kBulge);
        },
        [&](int s, int t) {
            const Vec3 p = tubeSurfacePoint(outline[s % columns], static_cast<float>(t) / rows, 0, 0);
            return std::make_pair((p.x - kTubeCentreX) / (2 * kTubeHalfWidth) + 0.5f,
                                  (p.y - kTubeCentreY) / (2 * kTubeHalfHeight) + 0.5f);
        },
        [](const Vec3&) {
            return Vec3{0, 0, 1};
        },
        1);

    model3ds::Scene scene;
    scene.addMaterial(screenMaterial());
    addWithNode(scene, b);
    return scene;
}

}  // namespace models
