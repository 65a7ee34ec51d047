// Mesh construction: node handling, instancing, texture maps and the shared
// texture table, material state in the lists, and refused files.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "feedback.h"
#include "model/mesh.h"
#include "model3ds.h"
#include "model_gl_test.h"
#include "model_scenes.h"

namespace {

using model3ds::NO_PARENT;

class MeshLoadTest : public ModelGlTest {
protected:
    // Writes the scene into the test folder under `name` and returns the full path, so several
    // files can coexist in one test.
    std::string save(const model3ds::Scene& scene, const std::string& name = "model.3ds") {
        const std::string file = path(name);
        scene.save(file);
        return file;
    }

    std::unique_ptr<Mesh> load(const std::string& file, unsigned char filter = 0, bool bind = false) {
        return std::make_unique<Mesh>(file.c_str(), folder.c_str(), filter, bind);
    }

    // A box named `mesh` with its map, drawn by one node.
    std::string texturedBoxFile(const std::string& name, const std::string& map) {
        // Material Mat has white diffuse and takes `map` as its texture file. The map is not
        // written here, so callers create it first or rely on filter 0 to skip it.
        model3ds::Scene scene;
        scene.addMaterial({"Mat", {}, {1, 1, 1}, {}, 0.0f, map});
        scene.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "Mat"));
        model3ds::Node node;
        node.name = "Box";
        scene.addNode(node);
        return save(scene, name);
    }

    static GLuint boundTexture() {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return static_cast<GLuint>(bound);
    }
};

TEST_F(MeshLoadTest, FileWithoutNodesDrawsEachMeshInItsOwnFrame) {
    model3ds::Scene scene;
    scene.addMesh(model3ds::makeBox("Far", {10, 10, 10}, {12, 12, 12}, ""));
    scene.addMesh(model3ds::makeBox("Near", {-6, -6, -6}, {-4, -4, -4}, ""));
    Mesh mesh(save(scene).c_str(), folder.c_str(), 0, false);

    // With no nodes each mesh becomes a node of its own. The two boxes of 12 faces and 24 points
    // each give 24 and 48.
    EXPECT_EQ(mesh.getNodeCount(), 2);
    EXPECT_EQ(mesh.getFaceCount(), 24u);
    EXPECT_EQ(mesh.getPointCount(), 48u);
    const auto drawn = captureFeedback([&] { mesh.draw(Color(1.0f, 1.0f, 1.0f)); });
    EXPECT_EQ(drawn.size(), 24u);
    // Far spans 10..12 and Near -6..-4, yet together they read back within -1..1. Both are 2 units
    // wide, so each must be drawn centred on the origin.
    const Bounds b = boundsOf(drawn);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], -1.0f, 1e-3f);
        EXPECT_NEAR(b.max[axis], 1.0f, 1e-3f);
    }
}

TEST_F(MeshLoadTest, DummyNodeAddsNothingButItsChildrenAreCountedAndDrawn) {
    model3ds::Scene scene;
    scene.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, ""));
    const uint16_t group = scene.addDummyNode("Group", NO_PARENT, {0, 0, 5});
    model3ds::Node child;
    child.name = "Box";
    child.parent = group;
    child.position = {3, 0, 0};
    scene.addNode(child);
    Mesh mesh(save(scene).c_str(), folder.c_str(), 0, false);

    // The dummy contributes no faces: one top-level node and the box's 12 faces.
    EXPECT_EQ(mesh.getNodeCount(), 1);
    EXPECT_EQ(mesh.getFaceCount(), 12u);
    const auto drawn = captureFeedback([&] { mesh.drawNode(0, Color(1.0f, 1.0f, 1.0f)); });
    EXPECT_EQ(drawn.size(), 12u);
    const Bounds b = boundsOf(drawn);
    // The child's (3, 0, 0) added to the group's (0, 0, 5) puts the box centre at (3, 0, 5).
    EXPECT_NEAR(b.centre(0), 3.0f, 1e-3f);
    EXPECT_NEAR(b.centre(1), 0.0f, 1e-3f);
    EXPECT_NEAR(b.centre(2), 5.0f, 1e-3f);
}

TEST_F(MeshLoadTest, MeshInstancedTwiceIsOneListDrawnTwiceWithZeroCollisionRepeat) {
    model3ds::Scene scene;
    model3ds::MeshData box = model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "");
    scene.addMesh(box);
    model3ds::Node left;
    left.name = "Box";
    left.instance = "Left";
    left.position = {-5, 0, 0};
    scene.addNode(left);
    model3ds::Node right = left;
    right.instance = "Right";
    right.position = {5, 0, 0};
    scene.addNode(right);
    Mesh mesh(save(scene).c_str(), folder.c_str(), 0, false);

    // Counts cover each instance, so 12 faces and 24 points twice give 24 and 48.
    EXPECT_EQ(mesh.getFaceCount(), 24u);
    EXPECT_EQ(mesh.getPointCount(), 48u);
    // The array holds 9 floats per face: three corners of x, y and z in turn.
    const float* collision = mesh.getCollisionVertices();
    // The first copy holds the file's own triangles...
    const model3ds::Face& first = box.faces[0];
    // Index 0 is corner a's x, 4 is corner b's y and 8 is corner c's z, in file coordinates rather
    // than shifted to x = -5.
    EXPECT_FLOAT_EQ(collision[0], box.points[first.a].x);
    EXPECT_FLOAT_EQ(collision[4], box.points[first.b].y);
    EXPECT_FLOAT_EQ(collision[8], box.points[first.c].z);
    EXPECT_TRUE(std::any_of(collision, collision + 12 * 9, [](float v) { return v != 0.0f; }));
    // ...and the repeat's share stays zero.
    EXPECT_TRUE(std::all_of(collision + 12 * 9, collision + 24 * 9, [](float v) { return v == 0.0f; }));

    const auto drawn = captureFeedback([&] { mesh.draw(Color(1.0f, 1.0f, 1.0f)); });
    ASSERT_EQ(drawn.size(), 24u);
    // Left at -5 and Right at +5 each contribute 12 triangles, one on each side of x = 0.
    EXPECT_EQ(countPolygonsLeftOfZero(drawn), 12);
}

TEST_F(MeshLoadTest, ModelsNamingOneMapShareOneTextureAndDestructionWithdrawsIt) {
    writePicture(path("wood.ppm"));
    // Filter 2 opens the map and bind true binds it; both boxes name the same wood.ppm in the same
    // folder.
    auto first = load(texturedBoxFile("first.3ds", "wood.ppm"), 2, true);
    auto second = load(texturedBoxFile("second.3ds", "wood.ppm"), 2, true);

    const GLuint wood = first->getTexture(0);
    ASSERT_NE(wood, 0u);
    EXPECT_TRUE(glIsTexture(wood));
    // Unbinding first means the name read after the draw can only have been bound by the second
    // model, which shows it reuses the first model's texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    captureFeedback([&] { second->draw(Color(1.0f, 1.0f, 1.0f)); });
    EXPECT_EQ(boundTexture(), wood);

    // Only the load that created a texture owns it; the other must not delete it.
    second.reset();
    EXPECT_TRUE(glIsTexture(wood));
    first.reset();
    EXPECT_FALSE(glIsTexture(wood));

    // A later model naming the map loads it again instead of reusing the deleted name.
    auto third = load(texturedBoxFile("third.3ds", "wood.ppm"), 2, true);
    EXPECT_NE(third->getTexture(0), 0u);
    EXPECT_TRUE(glIsTexture(third->getTexture(0)));
}

TEST_F(MeshLoadTest, SecondModelDoesNotCountTheSharedTexture) {
    writePicture(path("wood.ppm"));
    auto first = load(texturedBoxFile("first.3ds", "wood.ppm"), 2, true);
    auto second = load(texturedBoxFile("second.3ds", "wood.ppm"), 2, true);
    EXPECT_NE(first->getTexture(0), 0u);
    // The second model finds wood.ppm already loaded by the first, so its own slot 0 stays 0 even
    // though it draws with the shared name.
    EXPECT_EQ(second->getTexture(0), 0u);
}

TEST_F(MeshLoadTest, FilterZeroOpensNoMapAndDrawsUntextured) {
    const std::string file = texturedBoxFile("model.3ds", "missing.ppm");
    for (bool bind : {false, true}) {
        auto mesh = load(file, 0, bind);
        // Filter 0 opens no map, so missing.ppm causes no failure and no texture is made, with
        // either bind flag.
        EXPECT_EQ(mesh->getTexture(0), 0u);
        // A texture coordinate set before the draw reaches every vertex only if the mesh sends
        // none of its own.
        glTexCoord2f(0.25f, 0.75f);
        const auto drawn = captureFeedback([&] { mesh->draw(Color(1.0f, 1.0f, 1.0f)); });
        ASSERT_FALSE(drawn.empty());
        for (const FeedbackPrimitive& p : drawn) {
            for (const FeedbackVertex& v : p.vertices) {
                EXPECT_FLOAT_EQ(v.s, 0.25f);
                EXPECT_FLOAT_EQ(v.t, 0.75f);
            }
        }
    }
}

TEST_F(MeshLoadTest, BindFlagDecidesTheBindButBothCarryTexelCoordinates) {
    writePicture(path("wood.ppm"));
    const std::string file = texturedBoxFile("model.3ds", "wood.ppm");
    for (bool bind : {false, true}) {
        auto mesh = load(file, 2, bind);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexCoord2f(0.25f, 0.75f);
        const auto drawn = captureFeedback([&] { mesh->draw(Color(1.0f, 1.0f, 1.0f)); });
        EXPECT_EQ(boundTexture(), bind ? mesh->getTexture(0) : 0u) << "bind " << bind;
        std::set<float> us;
        for (const FeedbackPrimitive& p : drawn) {
            for (const FeedbackVertex& v : p.vertices) {
                us.insert(v.s);
            }
        }
        // Texture coordinates are sent either way: the box's s values are exactly 0 and 1.
        EXPECT_EQ(us, (std::set<float>{0.0f, 1.0f})) << "bind " << bind;
    }
}

TEST_F(MeshLoadTest, MaterialStateComesFromTheMaterial) {
    struct Case {
        float shininess;
        float expected;
    };
    // Pairs of material shininess and expected GL exponent: 0 gives 1, 0.5 gives 32, and 0.7 and 1
    // both give 128, the top of GL's range.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 32.0f}, Case{0.7f, 128.0f}, Case{1.0f, 128.0f}}) {
        model3ds::Scene scene;
        scene.addMaterial({"Mat", {0.2f, 0.2f, 0.2f}, {0.6f, 0.4f, 0.2f}, {1, 1, 1}, c.shininess});
        scene.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "Mat"));
        auto mesh = load(save(scene));
        mesh->draw(Color(1.0f, 1.0f, 1.0f));
        GLfloat shininess = 0.0f;
        GLfloat diffuse[4] = {};
        // Shininess is read from the front face and diffuse from the back, so the material must
        // reach both.
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
        EXPECT_NEAR(shininess, c.expected, 1e-3f) << "shininess " << c.shininess;
        // Colours are stored as bytes.
        EXPECT_NEAR(diffuse[0], 0.6f, 1.0f / 255);
        EXPECT_NEAR(diffuse[2], 0.2f, 1.0f / 255);
    }
}

// One node whose faces alternate between a textured and an untextured
// material: each draw must read its own group's vertices.
TEST_F(MeshLoadTest, MixedTexturedAndUntexturedGroupsDrawTheirOwnVertices) {
    writePicture(path("wood.ppm"));
    model3ds::Scene scene;
    scene.addMaterial({"Wood", {}, {1, 1, 1}, {}, 0.0f, "wood.ppm"});
    scene.addMaterial({"Paint"});
    model3ds::MeshData box = model3ds::makeBox("Box", {-1, -2, -3}, {1, 2, 3}, "");
    for (std::size_t f = 0; f < box.faces.size(); ++f) {
        // Faces 0-1 use Wood, 2-3 Paint, 4-5 Wood and so on, giving six alternating textured and
        // untextured groups within one node.
        box.faces[f].material = (f / 2) % 2 == 0 ? "Wood" : "Paint";
    }
    scene.addMesh(box);
    auto mesh = load(save(scene), 2, true);

    const auto drawn = captureFeedback([&] { mesh->draw(Color(1.0f, 1.0f, 1.0f)); });
    // The box has no node and is already centred, so read-back corners equal the file's points.
    // Drawn primitive f must match file face f corner for corner, which also ties the draw order
    // to the file's face order.
    ASSERT_EQ(drawn.size(), 12u);
    for (std::size_t f = 0; f < drawn.size(); ++f) {
        const model3ds::Face& face = box.faces[f];
        const uint16_t corners[3] = {face.a, face.b, face.c};
        for (int k = 0; k < 3; ++k) {
            const model3ds::Vec3& p = box.points[corners[k]];
            EXPECT_NEAR(drawn[f].vertices[k].x, p.x, 1e-3f) << "face " << f;
            EXPECT_NEAR(drawn[f].vertices[k].y, p.y, 1e-3f) << "face " << f;
            EXPECT_NEAR(drawn[f].vertices[k].z, p.z, 1e-3f) << "face " << f;
        }
    }
}

TEST_F(MeshLoadTest, TexturedMaterialOnMeshWithoutTexelsDrawsUntextured) {
    writePicture(path("wood.ppm"));
    model3ds::Scene scene;
    scene.addMaterial({"Wood", {}, {1, 1, 1}, {}, 0.0f, "wood.ppm"});
    model3ds::MeshData box = model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "Wood");
    // Wood has a map and the picture exists, but with the texels removed the mesh has nothing to
    // texture with.
    box.texels.clear();
    scene.addMesh(box);
    auto mesh = load(save(scene), 2, true);

    glTexCoord2f(0.25f, 0.75f);
    const auto drawn = captureFeedback([&] { mesh->draw(Color(1.0f, 1.0f, 1.0f)); });
    ASSERT_EQ(drawn.size(), 12u);
    // The current coordinate passing through shows no texture coordinates were sent, while the max
    // x of 1 shows the box itself was still drawn.
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].s, 0.25f);
    EXPECT_NEAR(boundsOf(drawn).max[0], 1.0f, 1e-3f);
}

// More distinct maps than the shared table holds: the overflow is loaded,
// owned and deleted like the rest, just not shared.
TEST_F(MeshLoadTest, MapsBeyondTheSharedTableAreStillLoadedAndOwned) {
    constexpr int MAPS = 257;
    model3ds::Scene scene;
    model3ds::MeshData strip;
    strip.name = "Strip";
    for (int i = 0; i < MAPS; ++i) {
        const std::string map = "t" + std::to_string(i) + ".ppm";
        writePicture(path(map), static_cast<unsigned char>(i));
        scene.addMaterial({"M" + std::to_string(i), {}, {1, 1, 1}, {}, 0.0f, map});
        const auto base = static_cast<uint16_t>(strip.points.size());
        // Triangles step 0.1 along x from -12, so the last, at 13.6..13.7, stays inside the ±20
        // feedback view.
        const float x = static_cast<float>(i) * 0.1f - 12.0f;
        strip.points.insert(strip.points.end(), {{x, 0, 0}, {x + 0.1f, 0, 0}, {x, 1, 0}});
        strip.texels.insert(strip.texels.end(), {{0, 0}, {1, 0}, {0, 1}});
        strip.faces.push_back(
            {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), "M" + std::to_string(i)});
    }
    scene.addMesh(strip);
    auto mesh = load(save(scene, "strip.3ds"), 2, true);

    std::set<GLuint> names;
    for (int i = 0; i < MAPS; ++i) {
        names.insert(mesh->getTexture(i));
    }
    // 257 distinct, nonzero names: every map got a texture of its own, the overflow included.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MAPS));
    EXPECT_EQ(names.count(0u), 0u);

    // The map that did not fit is not shared: another model loads its own.
    auto later = load(texturedBoxFile("later.3ds", "t256.ppm"), 2, true);
    EXPECT_NE(later->getTexture(0), 0u);
    EXPECT_EQ(names.count(later->getTexture(0)), 0u);

    mesh.reset();
    for (GLuint name : names) {
        EXPECT_FALSE(glIsTexture(name));
    }
}

TEST_F(MeshLoadTest, DestructionDeletesTheLists) {
    model3ds::Scene scene;
    scene.addMesh(model3ds::makeBox("A", {-1, -1, -1}, {1, 1, 1}, ""));
    scene.addMesh(model3ds::makeBox("B", {2, 2, 2}, {3, 3, 3}, ""));
    auto mesh = load(save(scene));
    // Generating and deleting one list reveals the next free name without keeping it.
    const GLuint probe = glGenLists(1);
    glDeleteLists(probe, 1);
    // Names are handed out upward, so the model's two lists are the two below the probe.
    ASSERT_TRUE(glIsList(probe - 1));
    ASSERT_TRUE(glIsList(probe - 2));
    // Releasing the model must free both lists, one per mesh in the file.
    mesh.reset();
    EXPECT_FALSE(glIsList(probe - 1));
    EXPECT_FALSE(glIsList(probe - 2));
}

TEST_F(MeshLoadTest, UnusableInputThrowsMinusOne) {
    model3ds::Scene good;
    good.addMesh(model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, ""));
    const std::string goodFile = save(good, "good.3ds");
    const auto goodSize = std::filesystem::file_size(goodFile);

    const std::string truncated = path("truncated.3ds");
    std::filesystem::copy_file(goodFile, truncated);
    // Cutting the file to half its length keeps a valid start but loses the rest.
    std::filesystem::resize_file(truncated, goodSize / 2);

    model3ds::Scene lightsOnly;
    lightsOnly.addLight({"Lamp", {0, 5, 0}});
    // A scene with a light and no mesh saves fine but leaves no faces.
    const std::string noFaces = save(lightsOnly, "lights.3ds");

    const std::string text = path("text.3ds");
    FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not a model\n", f);
    std::fclose(f);

    struct Case {
        const char* what;
        const char* file;
        const char* folder;
    };
    const Case cases[] = {
        {"null file name", nullptr, folder.c_str()},
        {"empty file name", "", folder.c_str()},
        {"null folder", goodFile.c_str(), nullptr},
        {"empty folder", goodFile.c_str(), ""},
        {"missing file", "/nonexistent/model.3ds", folder.c_str()},
        {"truncated file", truncated.c_str(), folder.c_str()},
        {"not a 3DS file", text.c_str(), folder.c_str()},
        {"no faces", noFaces.c_str(), folder.c_str()},
    };
    // Each case must throw the int -1; filter 2 and bind true also enable the texture path.
    for (const Case& c : cases) {
        try {
            Mesh mesh(c.file, c.folder, 2, true);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (int status) {
            EXPECT_EQ(status, -1) << c.what;
        }
    }
}

TEST_F(MeshLoadTest, MissingMapFailsTheLoadAndLeavesNoSharedTextureBehind) {
    writePicture(path("wood.ppm"));
    model3ds::Scene scene;
    scene.addMaterial({"A", {}, {1, 1, 1}, {}, 0.0f, "wood.ppm"});
    scene.addMaterial({"B", {}, {1, 1, 1}, {}, 0.0f, "missing.ppm"});
    model3ds::MeshData box = model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "A");
    // Faces 0-5 use A, whose map exists, and faces 6-11 use B, whose map does not, so one valid
    // map and one missing map meet in a single load.
    for (std::size_t f = 6; f < box.faces.size(); ++f) {
        box.faces[f].material = "B";
    }
    scene.addMesh(box);
    const std::string file = save(scene);
    try {
        Mesh mesh(file.c_str(), folder.c_str(), 2, true);
        ADD_FAILURE() << "a missing map was accepted";
    } catch (int status) {
        EXPECT_EQ(status, -1);
    }
    // The failed load's texture was released, so the next model loads the map itself.
    auto later = load(texturedBoxFile("later.3ds", "wood.ppm"), 2, true);
    // A nonzero slot 0 means this model loaded wood.ppm itself. A shared entry left by the failed
    // load would make it 0, as in SecondModelDoesNotCountTheSharedTexture.
    EXPECT_NE(later->getTexture(0), 0u);
    EXPECT_TRUE(glIsTexture(later->getTexture(0)));
}

}  // namespace
