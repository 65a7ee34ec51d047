// The six models the demo loads: accepted by the engine's structural check,
// read by lib3ds (as the engine reads them) and by assimp with the nodes the
// scenes draw, and measured where a scene depends on their shape.
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generated_data.h"
#include "model/chunk_check.h"

using data_check::dataFile;

namespace {

struct FileDeleter {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
};
using FilePtr = std::unique_ptr<Lib3dsFile, FileDeleter>;

// Loaded as the engine loads it: structure checked first, then read and
// evaluated at frame 0.
FilePtr load(const std::string& file) {
    const std::string path = dataFile(file);
    if (!is3dsFileSound(path.c_str())) {
        ADD_FAILURE() << file << " fails the structural check";
        return nullptr;
    }
    FilePtr loaded(lib3ds_file_load(path.c_str()));
    if (!loaded) {
        ADD_FAILURE() << "lib3ds cannot read " << file;
        return nullptr;
    }
    lib3ds_file_eval(loaded.get(), 0);
    return loaded;
}

std::vector<Lib3dsNode*> topLevelNodes(Lib3dsFile* file) {
    std::vector<Lib3dsNode*> nodes;
    for (Lib3dsNode* n = file->nodes; n; n = n->next) nodes.push_back(n);
    return nodes;
}

struct Box {
    float min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float max[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()};
    float size(int axis) const { return max[axis] - min[axis]; }
    float middle(int axis) const { return (max[axis] + min[axis]) / 2; }
};

// Our models place every mesh where its points lie, so the points are where
// the scene draws them.
Box boxOf(const Lib3dsMesh* mesh) {
    Box box;
    for (Lib3dsDword i = 0; i < mesh->points; ++i)
        for (int a = 0; a < 3; ++a) {
            box.min[a] = std::min(box.min[a], mesh->pointL[i].pos[a]);
            box.max[a] = std::max(box.max[a], mesh->pointL[i].pos[a]);
        }
    return box;
}

Box boxOf(Lib3dsFile* file) {
    Box box;
    lib3ds_file_bounding_box_of_nodes(file, LIB3DS_TRUE, LIB3DS_FALSE, LIB3DS_FALSE, box.min, box.max);
    return box;
}

Lib3dsMesh* meshOf(Lib3dsFile* file, Lib3dsNode* node) { return lib3ds_file_mesh_by_name(file, node->name); }

struct ModelSpec {
    const char* file;
    int topLevelNodes;
    bool textured;  // its materials name texture maps the engine loads
};

// The television is drawn node by node and needs at least 14; the others are
// drawn whole.
const ModelSpec kModels[] = {
    {"faces.3ds", 1, false}, {"dollar.3ds", 1, true}, {"tv.3ds", 15, true},
    {"screen.3ds", 1, true}, {"sofa.3ds", 9, false},  {"sky.3ds", 1, true},
};

class ModelFileTest : public ::testing::TestWithParam<ModelSpec> {};

TEST_P(ModelFileTest, LibThreeDsAndAssimpReadTheIntendedNodes) {
    const ModelSpec& spec = GetParam();
    FilePtr file = load(spec.file);
    ASSERT_TRUE(file);
    const std::vector<Lib3dsNode*> nodes = topLevelNodes(file.get());
    EXPECT_EQ(static_cast<int>(nodes.size()), spec.topLevelNodes);
    for (Lib3dsNode* node : nodes) {
        EXPECT_EQ(node->type, LIB3DS_OBJECT_NODE) << node->name;
        const Lib3dsMesh* mesh = meshOf(file.get(), node);
        ASSERT_NE(mesh, nullptr) << node->name << " names no mesh";
        EXPECT_GT(mesh->faces, 0u) << node->name;
    }

    ASSERT_STRNE(OSTREL_ASSIMP, "") << "assimp was not found when the build was configured";
    const std::string info = data_check::runCommand(std::string(OSTREL_ASSIMP) + " info '" + dataFile(spec.file) + "'");
    ASSERT_NE(info.find("Importing file"), std::string::npos) << info;
    // assimp hangs the file's nodes under a root of its own.
    EXPECT_EQ(data_check::numberAfter(info, "Nodes:"), spec.topLevelNodes + 1) << info;
}

TEST_P(ModelFileTest, EveryTextureMapLiesBesideTheModelAndEveryTexturedMeshHasTexels) {
    const ModelSpec& spec = GetParam();
    FilePtr file = load(spec.file);
    ASSERT_TRUE(file);
    int maps = 0;
    for (Lib3dsMaterial* m = file->materials; m; m = m->next) {
        if (m->texture1_map.name[0] == '\0')
            continue;
        ++maps;
        const data_check::Picture map = data_check::readPicture(dataFile(m->texture1_map.name));
        EXPECT_TRUE(map.loaded) << spec.file << " names " << m->texture1_map.name << ", which DevIL cannot read";
    }
    EXPECT_EQ(maps > 0, spec.textured);
    if (!spec.textured)
        return;
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        EXPECT_EQ(mesh->texels, mesh->points) << mesh->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelFileTest, ::testing::ValuesIn(kModels), [](const auto& info) {
    return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
});

// Node 13 is drawn sphere-mapped and blended over the picture: it must be the
// curved glass, textured with its reflection map, in front of the picture
// surface and covering it, for lib3ds (whose node order the engine uses) and
// for assimp alike.
TEST(Television, NodeThirteenIsTheCurvedGlassInFrontOfThePicture) {
    FilePtr tv = load("tv.3ds");
    FilePtr screen = load("screen.3ds");
    ASSERT_TRUE(tv && screen);
    const std::vector<Lib3dsNode*> nodes = topLevelNodes(tv.get());
    ASSERT_GE(nodes.size(), 14u);
    const Lib3dsMesh* glass = meshOf(tv.get(), nodes[13]);
    ASSERT_NE(glass, nullptr);
    ASSERT_GT(glass->faces, 0u);

    // One material, with a reflection map, that no other part uses.
    const std::string material = glass->faceL[0].material;
    for (Lib3dsDword f = 0; f < glass->faces; ++f) EXPECT_EQ(material, glass->faceL[f].material);
    const Lib3dsMaterial* glassMaterial = lib3ds_file_material_by_name(tv.get(), material.c_str());
    ASSERT_NE(glassMaterial, nullptr);
    EXPECT_NE(glassMaterial->texture1_map.name[0], '\0');
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i == 13)
            continue;
        const Lib3dsMesh* part = meshOf(tv.get(), nodes[i]);
        for (Lib3dsDword f = 0; f < part->faces; ++f) EXPECT_NE(material, part->faceL[f].material) << nodes[i]->name;
    }

    const Box glassBox = boxOf(glass);
    const Box pictureBox = boxOf(screen->meshes);
    EXPECT_GT(glassBox.size(2), 0.08f) << "the glass is flat";
    EXPECT_GT(glassBox.max[2], pictureBox.max[2]) << "the glass bulges less than the picture behind it";
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_LE(glassBox.min[axis], pictureBox.min[axis] + 1e-3f);
        EXPECT_GE(glassBox.max[axis], pictureBox.max[axis] - 1e-3f);
    }
    // The camera looks at (0, 2) of the set.
    EXPECT_NEAR(glassBox.middle(1), 2.0f, 0.3f);
    EXPECT_NEAR(glassBox.middle(0), 0.0f, 1.0f);
    const Box set = boxOf(tv.get());
    EXPECT_GT(set.size(0), 5.0f);
    EXPECT_LT(set.size(0), 7.0f);

    const std::string info = data_check::runCommand(std::string(OSTREL_ASSIMP) + " info '" + dataFile("tv.3ds") + "'");
    const auto hierarchy = info.find("Node hierarchy");
    ASSERT_NE(hierarchy, std::string::npos) << info;
    // Top-level entries are the lines that start with a branch glyph ("├╴" or
    // "└╴"); deeper ones are indented.
    std::vector<std::string> children;
    std::istringstream lines(info.substr(hierarchy));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("\u251c\u2574", 0) != 0 && line.rfind("\u2514\u2574", 0) != 0)
            continue;
        const std::string entry = line.substr(std::string("\u251c\u2574").size());
        children.push_back(entry.substr(0, entry.find(' ')));
    }
    ASSERT_GE(children.size(), 14u) << info.substr(hierarchy);
    EXPECT_EQ(children[13], nodes[13]->name);
}

// The coins collide with the container from inside: the cube of the cube
// list, closed, every face turned towards the centre.
TEST(Container, IsTheClosedCubeFromMinusOneToOneFacingInward) {
    FilePtr file = load("faces.3ds");
    ASSERT_TRUE(file);
    const Box box = boxOf(file.get());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(box.min[axis], -1.0f);
        EXPECT_FLOAT_EQ(box.max[axis], 1.0f);
    }
    std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
            const Lib3dsWord* k = mesh->faceL[f].points;
            const float* a = mesh->pointL[k[0]].pos;
            const float* b = mesh->pointL[k[1]].pos;
            const float* c = mesh->pointL[k[2]].pos;
            const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const float centroid[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
            EXPECT_LT(n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2], 0) << "face " << f << " faces out";
            for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
        }
    }
    for (const auto& [edge, uses] : edges) {
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second;
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge " << edge.first << "-" << edge.second;
    }
}

// The bodies turn the model's z axis to -y, so a coin flat in z starts lying
// down; three start 0.5 apart, so it is under 0.5 across.
TEST(Coin, IsAboutPointFourAcrossAndFlatAlongZ) {
    FilePtr file = load("dollar.3ds");
    ASSERT_TRUE(file);
    const Box box = boxOf(file.get());
    EXPECT_NEAR(box.size(0), 0.4f, 0.04f);
    EXPECT_NEAR(box.size(1), 0.4f, 0.04f);
    EXPECT_NEAR(box.size(2), 0.06f, 0.02f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(box.middle(axis), 0.0f, 1e-3f);
}

// The live screen copy is bound over the picture surface: u runs left to
// right and v bottom to top across exactly 0..1, as the copy lies in its
// texture.
TEST(Screen, TexelsRunZeroToOneWithTheImageUpright) {
    FilePtr file = load("screen.3ds");
    ASSERT_TRUE(file);
    const Lib3dsMesh* mesh = file->meshes;
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->texels, mesh->points);
    const Box box = boxOf(mesh);
    float lowest[2] = {1, 1}, highest[2] = {0, 0};
    for (Lib3dsDword i = 0; i < mesh->points; ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            const float t = mesh->texelL[i][axis];
            lowest[axis] = std::min(lowest[axis], t);
            highest[axis] = std::max(highest[axis], t);
            EXPECT_NEAR(t, (mesh->pointL[i].pos[axis] - box.min[axis]) / box.size(axis), 0.05f)
                << "point " << i << " axis " << axis;
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_LT(lowest[axis], 0.01f);
        EXPECT_GT(highest[axis], 0.99f);
    }
}

// The sofa faces the set from a few units in front of it, both on one floor.
TEST(Sofa, StandsOnTheTelevisionsFloorAFewUnitsInFrontOfIt) {
    FilePtr sofa = load("sofa.3ds");
    FilePtr tv = load("tv.3ds");
    ASSERT_TRUE(sofa && tv);
    const Box seat = boxOf(sofa.get()), set = boxOf(tv.get());
    EXPECT_GT(seat.min[2], set.max[2] + 2);
    EXPECT_LT(seat.min[2], set.max[2] + 15);
    EXPECT_NEAR(seat.middle(0), 0.0f, 1.0f);
    EXPECT_NEAR(seat.min[1], set.min[1], 0.05f);
}

// The closing scene draws the dome 1500 below the camera at scales 1, 0.9 and
// 0.8 with a far plane of 10000, looking a little upwards: every scale must
// enclose the camera with room to spare, reach no farther than the far plane,
// and keep its lower rim well below the view. Its texels go round several
// times so that the clouds repeat round the horizon.
TEST(SkyDome, EnclosesTheClosingCameraWithinTheFarPlane) {
    FilePtr file = load("sky.3ds");
    ASSERT_TRUE(file);
    const Lib3dsMesh* mesh = file->meshes;
    ASSERT_NE(mesh, nullptr);
    for (float scale : {1.0f, 0.9f, 0.8f}) {
        float nearest = std::numeric_limits<float>::max(), farthest = 0, lowestElevation = 90, highest = -1e9f;
        for (Lib3dsDword i = 0; i < mesh->points; ++i) {
            const float* p = mesh->pointL[i].pos;
            const float x = p[0] * scale, y = p[1] * scale - 1500, z = p[2] * scale;
            const float distance = std::sqrt(x * x + y * y + z * z);
            nearest = std::min(nearest, distance);
            farthest = std::max(farthest, distance);
            lowestElevation = std::min(lowestElevation, std::atan2(y, std::hypot(x, z)) * 57.29578f);
            highest = std::max(highest, y);
        }
        EXPECT_GT(nearest, 1000) << "scale " << scale;
        EXPECT_LT(farthest, 10000) << "scale " << scale;
        EXPECT_LT(lowestElevation, -30) << "scale " << scale;
        EXPECT_GT(highest, 1000) << "scale " << scale;
    }
    ASSERT_EQ(mesh->texels, mesh->points);
    float lowestU = 1e9f, highestU = -1e9f;
    for (Lib3dsDword i = 0; i < mesh->texels; ++i) {
        lowestU = std::min(lowestU, mesh->texelL[i][0]);
        highestU = std::max(highestU, mesh->texelL[i][0]);
    }
    EXPECT_GE(highestU - lowestU, 2.0f);
    EXPECT_LE(highestU - lowestU, 8.0f);
}

}  // namespace
