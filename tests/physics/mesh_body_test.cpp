// The hull and tree bodies built from a real Mesh, read from a 3DS file.
#include <string>

#include "model/mesh.h"
#include "model/model_gl_test.h"
#include "model3ds.h"
#include "physics/body.h"
#include "physics/bullet_layer.h"
#include "physics/physics.h"
#include "physics/recording_layer.h"

namespace {

// writeBox saves a cube of the given half size as a 3DS file in the test folder and returns its
// path.
class MeshBodyTest : public ModelGlTest {
protected:
    std::string writeBox(const std::string& name, float halfSize) {
        model3ds::Scene scene;
        scene.addMesh(model3ds::makeBox("Box", {-halfSize, -halfSize, -halfSize}, {halfSize, halfSize, halfSize}, ""));
        std::string file = path(name);
        scene.save(file);
        return file;
    }
};

TEST_F(MeshBodyTest, BodiesTakeEveryTriangleOfTheMesh) {
    Mesh mesh(writeBox("box.3ds", 1).c_str(), folder.c_str(), 0, false);
    // A cube gives 12 triangles, two for each side.
    ASSERT_EQ(mesh.getFaceCount(), 12u);
    RecordingLayer layer;
    Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT);
    Body tree(&physics, Vector3::ZERO, &mesh);
    Body hull(&physics, Vector3::ZERO, Vector3::AXIS_Z, &mesh);

    // The last face starts at float 99. The tree's last face carries index 11, and the hull's 36
    // points (12 faces times 3) end on that face's third corner.
    const float* last = mesh.getCollisionVertices() + 11 * 9;
    char face[160];
    std::snprintf(face, sizeof face, "3 12 11 %g %g %g %g %g %g", last[0], last[1], last[2], last[6], last[7], last[8]);
    std::vector<std::string> faces = layer.argumentsOf("treeAddFace");
    ASSERT_EQ(faces.size(), 12u);
    EXPECT_EQ(faces.back(), face);
    char points[96];
    std::snprintf(points, sizeof points, "36 12 %g %g %g", last[6], last[7], last[8]);
    EXPECT_EQ(layer.argumentsOf("createConvexHull"), std::vector<std::string>{points});
}

// The room's inner floor is at −1, so the 0.1 block comes to rest with its centre at −0.9 after
// five seconds.
TEST_F(MeshBodyTest, HullOfOneMeshRestsOnTheTreeOfAnother) {
    Mesh room(writeBox("room.3ds", 1).c_str(), folder.c_str(), 0, false);
    Mesh block(writeBox("block.3ds", 0.1f).c_str(), folder.c_str(), 0, false);
    rigid::BulletLayer layer;
    Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT);
    Body floor(&physics, Vector3::ZERO, &room);
    Body box(&physics, Vector3(0, 0.5f, 0), Vector3::AXIS_Z, &block);
    box.setMass(1, 0.2f, 0.2f, 0.2f);
    box.setForce(Vector3(0, -1, 0));
    for (int step = 0; step < 300; ++step) {
        physics.update(1.0f / 60.0f);
    }
    EXPECT_NEAR(box.getPosition().y, -0.9f, 0.005f);
}

}  // namespace
