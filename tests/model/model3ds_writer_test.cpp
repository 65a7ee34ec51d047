// The 3DS writing helper: what it saves must read back the same through lib3ds
// and be accepted by an independent reader (assimp).
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "model3ds.h"

namespace {

using model3ds::NO_PARENT;

// Lets unique_ptr free a loaded scene through lib3ds_file_free, so each loaded file is released
// even when an ASSERT ends the test early.
struct FileDeleter {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
};
using FilePtr = std::unique_ptr<Lib3dsFile, FileDeleter>;

// Each test gets a fresh directory under /tmp, made in SetUp and removed with everything in it in
// TearDown, so the 3DS files written by different tests never meet.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable
        // array; if it fails, the ASSERT stops the test before folder is used.
        char pattern[] = "/tmp/ostrel-model3ds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Two materials (one with a map), two meshes, an omni and a spot light,
    // and a keyframer tree: a dummy holding two instances of one mesh.
    std::string writeRoom() {
        model3ds::Scene scene;
        scene.addMaterial({"Red", {0.2f, 0, 0}, {1, 0, 0}, {1, 1, 1}, 0.5f, "red.png", true});
        scene.addMaterial({"Grey", {0.1f, 0.1f, 0.1f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 0.7f, ""});
        scene.addMesh(model3ds::makeBox("Crate", {-1, -1, -1}, {1, 1, 1}, "Red"));
        scene.addMesh(model3ds::makeBox("Pillar", {4, 0, 0}, {5, 6, 1}, "Grey"));
        scene.addLight({"Lamp", {0, 10, 0}, {1, 1, 1}});
        scene.addLight({"Beam", {5, 5, 5}, {1, 0.5f, 0}, true, {0, 0, 0}, 20, 30});
        // addDummyNode returns the new node's index, which the two Crate instances below take as
        // their parent.
        const uint16_t group = scene.addDummyNode("Stack", NO_PARENT, {0, 0, 2});
        model3ds::Node lower;
        lower.name = "Crate";
        lower.instance = "Lower";
        lower.parent = group;
        lower.pivot = {0.5f, 0, 0};
        scene.addNode(lower);
        // Copying lower keeps the mesh name, parent and pivot, so both nodes are instances of
        // Crate under the dummy and differ only in instance name, position and rotation.
        model3ds::Node upper = lower;
        upper.instance = "Upper";
        upper.position = {0, 3, 0};
        upper.rotationAxis = {0, 0, 1};
        // About pi/2 radians, a quarter turn, which the keyframer test checks as x being carried
        // onto y.
        upper.rotationAngle = 1.5707964f;
        scene.addNode(upper);
        model3ds::Node pillar;
        pillar.name = "Pillar";
        // The centre of the Pillar box: (4+5)/2, (0+6)/2, (0+1)/2.
        pillar.position = {4.5f, 3, 0.5f};
        scene.addNode(pillar);
        // Light nodes refer to lights already added, by name; an unknown name throws, as the last
        // test shows.
        scene.addLightNode("Lamp");
        scene.addLightNode("Beam");
        const std::string file = folder + "/room.3ds";
        scene.save(file);
        return file;
    }

    std::string folder;
};

TEST_F(WriterTest, MaterialsMeshesAndLightsReadBackThroughLib3ds) {
    // writeRoom runs inside the load, so each test writes and reads its own copy in its own
    // folder.
    FilePtr file(lib3ds_file_load(writeRoom().c_str()));
    ASSERT_TRUE(file);

    Lib3dsMaterial* red = lib3ds_file_material_by_name(file.get(), "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(red->diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(red->shininess, 0.5f);
    EXPECT_STREQ(red->texture1_map.name, "red.png");
    EXPECT_TRUE(red->two_sided);
    Lib3dsMaterial* grey = lib3ds_file_material_by_name(file.get(), "Grey");
    ASSERT_NE(grey, nullptr);
    EXPECT_FLOAT_EQ(grey->shininess, 0.7f);
    EXPECT_STREQ(grey->texture1_map.name, "");

    Lib3dsMesh* pillar = lib3ds_file_mesh_by_name(file.get(), "Pillar");
    ASSERT_NE(pillar, nullptr);
    // A box keeps 4 points per side, 24 for six sides, each with its own texel, and two triangles
    // per side, 12 faces.
    EXPECT_EQ(pillar->points, 24u);
    EXPECT_EQ(pillar->texels, 24u);
    EXPECT_EQ(pillar->faces, 12u);
    EXPECT_FLOAT_EQ(pillar->matrix[3][0], 4.5f);
    EXPECT_FLOAT_EQ(pillar->matrix[3][1], 3.0f);
    EXPECT_STREQ(pillar->faceL[0].material, "Grey");
    // Each side of a box is its own smoothing group, so its edges stay sharp.
    EXPECT_EQ(pillar->faceL[0].smoothing, 1u);
    // Face 11 is the second triangle of the sixth side, whose group bit is 1 << 5 = 32, while the
    // first side uses 1.
    EXPECT_EQ(pillar->faceL[11].smoothing, 32u);

    Lib3dsLight* beam = lib3ds_file_light_by_name(file.get(), "Beam");
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->spot_light);
    EXPECT_FLOAT_EQ(beam->position[2], 5.0f);
    EXPECT_FLOAT_EQ(beam->color[1], 0.5f);
    Lib3dsLight* lamp = lib3ds_file_light_by_name(file.get(), "Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->spot_light);
}

TEST_F(WriterTest, KeyframerTreeKeepsParentsPivotsInstancesAndLightNodes) {
    FilePtr file(lib3ds_file_load(writeRoom().c_str()));
    ASSERT_TRUE(file);
    // Evaluating at frame 0 fills each node's matrix from its own keys and its parent's, which the
    // matrix checks below read.
    lib3ds_file_eval(file.get(), 0.0f);

    // The dummy is found under the name $$$DUMMY, and the name given to addDummyNode comes back as
    // its instance name, which is why "Stack" is checked there.
    Lib3dsNode* dummy = lib3ds_file_node_by_name(file.get(), "$$$DUMMY", LIB3DS_OBJECT_NODE);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->parent, nullptr);
    EXPECT_STREQ(dummy->data.object.instance, "Stack");
    int instances = 0;
    // Every child must carry the mesh name Crate and the shared pivot; the count afterwards makes
    // sure the dummy holds exactly the two instances.
    for (Lib3dsNode* child = dummy->childs; child; child = child->next) {
        EXPECT_STREQ(child->name, "Crate");
        EXPECT_FLOAT_EQ(child->data.object.pivot[0], 0.5f);
        const std::string instance = child->data.object.instance;
        if (instance == "Upper") {
            // Node matrices compose with the parent's: the dummy lifts z by 2.
            EXPECT_NEAR(child->matrix[3][1], 3.0f, 1e-5f);
            EXPECT_NEAR(child->matrix[3][2], 2.0f, 1e-5f);
            // A quarter turn about z takes x onto y.
            EXPECT_NEAR(child->matrix[0][1], 1.0f, 1e-5f);
        }
        ++instances;
    }
    EXPECT_EQ(instances, 2);

    Lib3dsNode* lampNode = lib3ds_file_node_by_name(file.get(), "Lamp", LIB3DS_LIGHT_NODE);
    ASSERT_NE(lampNode, nullptr);
    EXPECT_FLOAT_EQ(lampNode->data.light.pos[1], 10.0f);
    // A spot light also gets a node for its target under the same name, so Beam has to be found
    // both as a spot node and as a light node.
    Lib3dsNode* beamTarget = lib3ds_file_node_by_name(file.get(), "Beam", LIB3DS_SPOT_NODE);
    ASSERT_NE(beamTarget, nullptr);
    EXPECT_NE(lib3ds_file_node_by_name(file.get(), "Beam", LIB3DS_LIGHT_NODE), nullptr);
}

// Collects a shell command's standard output through popen, up to 511 characters per fgets, and
// closes the pipe through the pclose deleter; the result is empty when the pipe cannot be opened.
std::string run(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return output;
    }
    std::array<char, 512> chunk;
    while (fgets(chunk.data(), chunk.size(), pipe.get())) {
        output += chunk.data();
    }
    return output;
}

// The number after a key of `assimp info`'s summary, or -1.
int infoCount(const std::string& info, const std::string& key) {
    // For "Meshes:   2" and the key "Meshes:", stoi skips the spaces after the key and gives 2;
    // std::stoi throws when no number follows.
    const auto at = info.find(key);
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + key.size()));
}

TEST_F(WriterTest, AnIndependentReaderAcceptsTheFile) {
    // 2>&1 folds assimp's error text into the captured output, so a failed import is shown in the
    // assertion message.
    const std::string info = run("assimp info " + writeRoom() + " 2>&1");
    ASSERT_NE(info.find("Importing file"), std::string::npos) << info;
    EXPECT_EQ(infoCount(info, "Meshes:"), 2);
    EXPECT_EQ(infoCount(info, "Materials:"), 2);
    EXPECT_EQ(infoCount(info, "Lights:"), 2);
    // Each box has 12 triangles, and there are two meshes.
    EXPECT_EQ(infoCount(info, "Faces:"), 24);
}

TEST_F(WriterTest, FileWithoutNodesHasNoKeyframerAndTheSameBoundsForBothReaders) {
    model3ds::Scene scene;
    scene.addMesh(model3ds::makeBox("Cube", {-1, -1, -1}, {1, 1, 1}, ""));
    const std::string file = folder + "/cube.3ds";
    scene.save(file);

    FilePtr loaded(lib3ds_file_load(file.c_str()));
    ASSERT_TRUE(loaded);
    // With no nodes added, no keyframer section is written, so lib3ds loads a null node list.
    EXPECT_EQ(loaded->nodes, nullptr);

    const std::string info = run("assimp info " + file + " 2>&1");
    // assimp's bounds have to equal the cube's corners, so both readers place the vertices where
    // they were given.
    EXPECT_NE(info.find("Minimum point      (-1.000000 -1.000000 -1.000000)"), std::string::npos) << info;
    EXPECT_NE(info.find("Maximum point      (1.000000 1.000000 1.000000)"), std::string::npos) << info;
}

TEST_F(WriterTest, RefusesWhatTheFormatCannotHold) {
    model3ds::Scene badFace;
    model3ds::MeshData mesh = model3ds::makeBox("Box", {0, 0, 0}, {1, 1, 1}, "");
    // Index 24 is one past the 24 points of a box, so save has to reject the face.
    mesh.faces[3].c = 24;
    badFace.addMesh(mesh);
    EXPECT_THROW(badFace.save(folder + "/bad.3ds"), std::runtime_error);

    model3ds::Scene orphan;
    model3ds::Node node;
    node.name = "Box";
    // An empty scene has no node at index 3, so addNode throws at once rather than at save.
    node.parent = 3;
    EXPECT_THROW(orphan.addNode(node), std::runtime_error);
    EXPECT_THROW(orphan.addLightNode("NoSuchLight"), std::runtime_error);

    model3ds::Scene longName;
    // A 64-character material name is accepted by addMaterial, but save refuses it.
    longName.addMaterial({std::string(64, 'm')});
    EXPECT_THROW(longName.save(folder + "/long.3ds"), std::runtime_error);

    // A directory that does not exist makes save throw runtime_error as well.
    EXPECT_THROW(model3ds::Scene().save(folder + "/no-such-dir/x.3ds"), std::runtime_error);
}

}  // namespace
