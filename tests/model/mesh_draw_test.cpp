// Mesh drawing: node placement under the model transform, node selection,
// the debugging views, the file's lights, and the position queries.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "feedback.h"
#include "model/mesh.h"
#include "model3ds.h"
#include "model_gl_test.h"
#include "model_scenes.h"

namespace {

using model3ds::NO_PARENT;

class MeshDrawTest : public ModelGlTest {
protected:
    // Writes the scene to model.3ds in the test folder, replacing any earlier one, and loads it
    // with filter 0 and no binding, so no texture map is opened.
    std::unique_ptr<Mesh> load(const model3ds::Scene& scene) {
        const std::string file = path("model.3ds");
        scene.save(file);
        return std::make_unique<Mesh>(file.c_str(), folder.c_str(), 0, false);
    }

    // A 2 x 4 x 6 box centred on the origin, drawn by one node at `position`
    // turning about `pivot`.
    std::unique_ptr<Mesh> loadBox(const model3ds::Vec3& position = {}, const model3ds::Vec3& pivot = {}) {
        model3ds::Scene scene;
        scene.addMesh(model3ds::makeBox("Box", {-1, -2, -3}, {1, 2, 3}, ""));
        model3ds::Node node;
        node.name = "Box";
        node.position = position;
        node.pivot = pivot;
        scene.addNode(node);
        return load(scene);
    }

    static void expectCentre(const Bounds& b, float x, float y, float z, const std::string& what) {
        EXPECT_NEAR(b.centre(0), x, 1e-3f) << what;
        EXPECT_NEAR(b.centre(1), y, 1e-3f) << what;
        EXPECT_NEAR(b.centre(2), z, 1e-3f) << what;
    }
};

// Expected values follow from placing the node first and the model transform second. Rotating the
// centre (-1, 5, 0) by 90 degrees about x gives (-1, 0, 5) and turns the 4-unit y extent into the
// 6-unit z size. Scaling by (2, 0.5, 1) gives centre (-2, 2.5, 0) and extents 4 and 2.
TEST_F(MeshDrawTest, NodesArePlacedByNodeMatrixAndPivotThenByTheModelTransform) {
    struct Case {
        const char* what;
        Vector3 position, rotation, scale;
        float x, y, z;           // expected centre
        float extentX, extentY;  // expected size
    };
    // The node sits at (0, 5, 0) and turns about a pivot at (1, 0, 0), so the
    // box's centre lands at (-1, 5, 0) before the model transform.
    const Case cases[] = {
        {"identity", Vector3::ZERO, Vector3::ZERO, Vector3::ONE, -1, 5, 0, 2, 4},
        {"position", Vector3(2, 0, -1), Vector3::ZERO, Vector3::ONE, 1, 5, -1, 2, 4},
        {"rotation about x turns the whole model about its origin", Vector3::ZERO, Vector3(90, 0, 0), Vector3::ONE, -1,
         0, 5, 2, 6},
        {"scale", Vector3::ZERO, Vector3::ZERO, Vector3(2, 0.5f, 1), -2, 2.5f, 0, 4, 2},
    };
    auto mesh = loadBox({0, 5, 0}, {1, 0, 0});
    for (const Case& c : cases) {
        mesh->setPosition(c.position);
        mesh->setRotation(c.rotation);
        mesh->setScale(c.scale);
        // captureFeedback resets both matrices, so the placement read back here comes only from
        // the mesh's own transforms.
        const Bounds b = boundsOf(captureFeedback([&] { mesh->draw(Color(1.0f, 1.0f, 1.0f)); }));
        expectCentre(b, c.x, c.y, c.z, c.what);
        EXPECT_NEAR(b.max[0] - b.min[0], c.extentX, 1e-3f) << c.what;
        EXPECT_NEAR(b.max[1] - b.min[1], c.extentY, 1e-3f) << c.what;
    }
}

TEST_F(MeshDrawTest, DrawSetsTheColour) {
    auto mesh = loadBox();
    // Feedback reports the current colour at each vertex, so the first vertex carries the colour
    // passed to draw.
    const auto drawn = captureFeedback([&] { mesh->draw(Color(0.25f, 0.5f, 0.75f, 1.0f)); });
    ASSERT_FALSE(drawn.empty());
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].r, 0.25f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].b, 0.75f);
}

TEST_F(MeshDrawTest, DrawNodeDrawsOneTopLevelTreeAndRefusesOtherIndices) {
    model3ds::Scene scene;
    scene.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, ""));
    // Top-level nodes are kept in name order: "$$$DUMMY" comes first.
    const uint16_t group = scene.addDummyNode("Group", NO_PARENT, {-10, 0, 0});
    model3ds::Node child;
    child.name = "Box";
    child.instance = "InGroup";
    child.parent = group;
    scene.addNode(child);
    model3ds::Node grandChild = child;
    grandChild.instance = "Nested";
    grandChild.parent = scene.addDummyNode("Inner", group, {0, 4, 0});
    scene.addNode(grandChild);
    // Alone is a second top-level node at x = 10, while the group's boxes lie near x = -10, so the
    // two trees fall on opposite sides of x = 0.
    model3ds::Node alone;
    alone.name = "Box";
    alone.instance = "Alone";
    alone.position = {10, 0, 0};
    scene.addNode(alone);
    auto mesh = load(scene);
    // Two means only top-level trees are counted: the child and grandchild add no nodes of their
    // own.
    ASSERT_EQ(mesh->getNodeCount(), 2);

    // Node 0 is the group, by the name order noted above: its two boxes give 24 triangles, while
    // node 1 draws only Alone's 12.
    const auto first = captureFeedback([&] { mesh->drawNode(0, Color(1.0f, 1.0f, 1.0f)); });
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(countPolygonsLeftOfZero(first), 24);
    const auto second = captureFeedback([&] { mesh->drawNode(1, Color(1.0f, 1.0f, 1.0f)); });
    EXPECT_EQ(second.size(), 12u);
    EXPECT_EQ(countPolygonsLeftOfZero(second), 0);

    // -1 and 2 lie just outside the valid range 0..1; each must throw the int -1 rather than draw.
    for (int index : {-1, 2}) {
        try {
            mesh->drawNode(index, Color(0.5f, 0.25f, 1.0f, 1.0f));
            ADD_FAILURE() << "index " << index << " was drawn";
        } catch (int status) {
            EXPECT_EQ(status, -1);
        }
        // The colour is set before the index is checked.
        GLfloat colour[4];
        // The green component 0.25 comes only from this call's colour, so reading it back shows
        // the colour was applied even though the call threw.
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[1], 0.25f);
    }
}

TEST_F(MeshDrawTest, DrawBoxOutlinesTheBoundsWithColouredAxes) {
    auto mesh = loadBox();
    const Vector3 size = mesh->getSize();
    EXPECT_FLOAT_EQ(size.x, 2.0f);
    EXPECT_FLOAT_EQ(size.y, 4.0f);
    EXPECT_FLOAT_EQ(size.z, 6.0f);
    EXPECT_FLOAT_EQ(mesh->getMaxExtent(), 6.0f);

    const auto plain = captureFeedback([&] { mesh->drawBox(Color(1.0f, 1.0f, 0.0f), false); });
    // Without axes the outline is the box's 12 edges, all lines in the given yellow, hence blue 0.
    ASSERT_EQ(plain.size(), 12u);
    const Bounds b = boundsOf(plain);
    EXPECT_NEAR(b.min[0], -1.0f, 1e-3f);
    EXPECT_NEAR(b.max[1], 2.0f, 1e-3f);
    EXPECT_NEAR(b.min[2], -3.0f, 1e-3f);
    for (const FeedbackPrimitive& edge : plain) {
        EXPECT_TRUE(edge.line);
        EXPECT_FLOAT_EQ(edge.vertices[0].b, 0.0f);
    }

    const auto withAxes = captureFeedback([&] { mesh->drawBox(Color(1.0f, 1.0f, 0.0f), true); });
    ASSERT_EQ(withAxes.size(), 15u);
    struct Axis {
        float r, g, b;
        int axis;
        float half;
    };
    // Rows after the 12 edges: x in blue, y in red, z in green, each running from minus to plus
    // the box's full size on that axis, e.g. x from -2 to 2 for the 2-unit-wide box.
    const Axis axes[] = {{0, 0, 1, 0, 2}, {1, 0, 0, 1, 4}, {0, 1, 0, 2, 6}};
    for (int k = 0; k < 3; ++k) {
        const FeedbackPrimitive& line = withAxes[12 + k];
        const Axis& a = axes[k];
        const FeedbackVertex& from = line.vertices[0];
        const FeedbackVertex& to = line.vertices[1];
        EXPECT_FLOAT_EQ(from.r, a.r) << "axis " << k;
        EXPECT_FLOAT_EQ(from.g, a.g) << "axis " << k;
        EXPECT_FLOAT_EQ(from.b, a.b) << "axis " << k;
        const float fromXyz[3] = {from.x, from.y, from.z};
        const float toXyz[3] = {to.x, to.y, to.z};
        EXPECT_NEAR(fromXyz[a.axis], -a.half, 1e-3f) << "axis " << k;
        EXPECT_NEAR(toXyz[a.axis], a.half, 1e-3f) << "axis " << k;
    }
    // The debugging view leaves texturing as it found it.
    glEnable(GL_TEXTURE_2D);
    mesh->drawBox(Color(1.0f, 1.0f, 1.0f), true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
}

class MeshLightsTest : public MeshDrawTest {
protected:
    // An omni light, a spot light aimed at (0, 0, 0) from (4, 8, 0), and a
    // second omni light; the spot light has keyframer nodes.
    std::unique_ptr<Mesh> loadLitBox() {
        model3ds::Scene scene;
        scene.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, ""));
        scene.addLight({"A", {0, 10, 0}, {1.0f, 0.5f, 0.0f}});
        // B is the spot light; its blue of 0.9 with zero red is what the drawLights test uses to
        // pick out its sphere.
        scene.addLight({"B", {4, 8, 0}, {0.0f, 0.0f, 0.9f}, true, {0, 0, 0}});
        scene.addLight({"C", {-3, 0, 0}, {0.3f, 0.3f, 0.3f}});
        model3ds::Node box;
        box.name = "Box";
        scene.addNode(box);
        scene.addLightNode("B");
        return load(scene);
    }
};

TEST_F(MeshLightsTest, ApplyLightsPlacesEachFileLightAndAimsSpotsAtTheirTargets) {
    auto mesh = loadLitBox();
    mesh->setScale(2, 2, 2);
    mesh->setPosition(1, 0, 0);
    // GL transforms a light's position and spot direction by the model-view matrix current when
    // they are set, so loading identity makes the read-back values equal to what applyLights
    // computed.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    mesh->applyLights(true);

    for (GLenum light : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2}) {
        EXPECT_TRUE(glIsEnabled(light));
    }
    // Lights keep the file's list order, which lib3ds sorts by name: A, B, C.
    GLfloat v[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    // A's (0, 10, 0) scaled by 2 and shifted by (1, 0, 0) gives (1, 20, 0), so light positions
    // follow the model's scale and position; w of 1 makes it a positional light.
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 20.0f);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, v);
    EXPECT_FLOAT_EQ(v[0], 0.0000001f);

    // B points from (4, 8, 0) at its target (0, 0, 0); only the normalised direction is compared,
    // so its length does not matter.
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, v);
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    ASSERT_GT(length, 0.0f);
    EXPECT_NEAR(v[0] / length, -4.0f / std::sqrt(80.0f), 1e-4f);
    EXPECT_NEAR(v[1] / length, -8.0f / std::sqrt(80.0f), 1e-4f);
    // A spot cutoff of 90 marks B as a spot light; C keeps 180, GL's value for a light with no
    // cone.
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, v);
    EXPECT_FLOAT_EQ(v[0], 90.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, v);
    EXPECT_FLOAT_EQ(v[0], 180.0f);
}

TEST_F(MeshLightsTest, ApplyLightsFalseDisablesOnlyTheFilesLights) {
    auto mesh = loadLitBox();
    mesh->applyLights(true);
    glEnable(GL_LIGHT3);
    GLfloat before[4];
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, before);

    mesh->applyLights(false);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2}) {
        EXPECT_FALSE(glIsEnabled(light));
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    GLfloat after[4];
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, after);
    // Disabling leaves B's parameters in place: the diffuse read after matches the one read
    // before.
    EXPECT_FLOAT_EQ(after[2], before[2]);
    glDisable(GL_LIGHT3);
}

TEST_F(MeshLightsTest, DrawLightsDrawsALineToEachTargetAndASphereAtEachLight) {
    auto mesh = loadLitBox();
    const auto drawn = captureFeedback([&] { mesh->drawLights(Color(1.0f, 1.0f, 1.0f)); });
    int lines = 0;
    int blueSpherePolygons = 0;
    for (const FeedbackPrimitive& p : drawn) {
        if (p.line) {
            ++lines;
            continue;
        }
        const FeedbackVertex& v = p.vertices[0];
        // Only B's colour passes this filter, since A has red 1 and C has blue 0.3; each such
        // polygon must start within about one unit of B's position (4, 8).
        if (v.b > 0.8f && v.r == 0.0f) {
            ++blueSpherePolygons;
            EXPECT_NEAR(v.x, 4.0f, 1.01f);
            EXPECT_NEAR(v.y, 8.0f, 1.01f);
        }
    }
    EXPECT_EQ(lines, 3);
    EXPECT_GT(blueSpherePolygons, 0);
}

TEST_F(MeshDrawTest, DistanceAndConeQueriesMeasureFromThePosition) {
    auto mesh = loadBox();
    mesh->setPosition(1, 2, 3);
    // The position (1, 2, 3) is 11 units from (1, 2, 14) along z, so the squared distance is 121.
    EXPECT_FLOAT_EQ(mesh->squaredDistanceTo(Vector3(1, 2, 14)), 121.0f);
    // The limit is compared with the squared distance: 121 is farther than 100, 81 is not, and
    // exactly 100 is not, so the comparison is strict.
    EXPECT_TRUE(mesh->isFartherThan(Vector3(1, 2, 14), 100.0f));
    EXPECT_FALSE(mesh->isFartherThan(Vector3(1, 2, 12), 100.0f));
    EXPECT_FALSE(mesh->isFartherThan(Vector3(1, 2, 13), 100.0f));

    struct Case {
        const char* what;
        Vector3 point, direction;
        float angle;
        bool outside;
    };
    // This is pi/4 in radians, measured from the direction, so the cone's edge passes where the
    // sideways offset equals the forward distance.
    const float quarter = 0.7853982f;
    // Relative to the position, 'just inside' is offset 0.9 sideways for 1 forward (about 42
    // degrees) and 'just outside' 1.1 for 1 (about 48 degrees). A point at the position or a zero
    // direction has no angle and counts as outside.
    const Case cases[] = {
        {"straight ahead", Vector3(1, 2, 10), Vector3(0, 0, 1), quarter, false},
        {"behind", Vector3(1, 2, -10), Vector3(0, 0, 1), quarter, true},
        {"just inside", Vector3(1, 2 + 0.9f, 4), Vector3(0, 0, 1), quarter, false},
        {"just outside", Vector3(1, 2 + 1.1f, 4), Vector3(0, 0, 1), quarter, true},
        {"direction need not be unit length", Vector3(1, 2, 10), Vector3(0, 0, 7), quarter, false},
        {"point at the position", Vector3(1, 2, 3), Vector3(0, 0, 1), quarter, true},
        {"zero direction", Vector3(1, 2, 10), Vector3(0, 0, 0), quarter, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh->isOutsideCone(c.point, c.direction, c.angle), c.outside) << c.what;
    }
}

}  // namespace
