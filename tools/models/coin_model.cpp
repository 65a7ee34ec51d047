// A gold coin lying in the xy plane (its flat axis is z): 0.4 across and 0.06
// thick, with a raised rim round slightly sunken faces. The physics builds a
// convex hull from it and a box inertia from its bounding box.
#include "materials.h"
#include "mesh_builder.h"
#include "models.h"

namespace models {

model3ds::Scene buildCoin() {
    MeshBuilder b("coin", "Gold", true);
    // Around the cross-section: bottom face, rim, top face.
    const float profile[][2] = {{0, -0.022f},   {0.165f, -0.022f}, {0.18f, -0.03f},  {0.2f, -0.024f},
                                {0.2f, 0.024f}, {0.18f, 0.03f},    {0.165f, 0.022f}, {0, 0.022f}};
    b.lathe(
        {0, 0, 0}, {0, 0, 1}, 8, [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); }, 24, 1);

    model3ds::Scene scene;
    scene.addMaterial(goldMaterial());
    addWithNode(scene, b);
    return scene;
}

}  // namespace models
