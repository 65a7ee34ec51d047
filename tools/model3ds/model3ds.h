// model3ds: builds 3DS model files in memory and saves them through lib3ds.
// The demo's models and the model tests' fixtures are made with it.
//
// A Scene collects materials, meshes, lights and keyframer nodes, then
// save() writes them as one 3DS file. Usage:
//
//     model3ds::Scene scene;
//     scene.addMaterial({"Wood", {0.2f, 0.1f, 0.0f}, {0.6f, 0.4f, 0.2f}, {1, 1, 1}, 0.5f, "wood.png"});
//     model3ds::MeshData box = model3ds::makeBox("Box", {-1, -1, -1}, {1, 1, 1}, "Wood");
//     scene.addMesh(box);
//     uint16_t root = scene.addDummyNode("Group", model3ds::NO_PARENT);
//     model3ds::Node node;
//     node.name = "Box";
//     node.parent = root;
//     scene.addNode(node);
//     scene.save("box.3ds");
//
// Conventions of the format that matter to callers:
// - Mesh points are stored in world coordinates. MeshData::origin is the
//   mesh's own frame (its matrix: identity axes, translated to origin). A
//   reader places a vertex v as: node matrix x T(-pivot) x T(-origin) x v, so
//   an object node with position = origin and pivot 0 shows the mesh where
//   its points say.
// - A file without keyframer nodes is valid; readers then draw each mesh as
//   stored.
// - Object nodes name their mesh; several nodes naming one mesh are
//   instances of it, told apart by their instance names.
// - Colours are stored as bytes, shininess as a whole percentage (0..1 in,
//   rounded to 0.01). Names are at most 63 characters (10 for meshes, lights
//   and map file names if other 3DS tools must read the file).
// - Node ids are given in insertion order from 0; a parent must be added
//   before its children.
//
// Errors (bad indices, unknown parent, names too long, a save that fails)
// throw std::runtime_error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace model3ds {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct Material {
    Material(std::string name = "", Rgb ambient = {0.2f, 0.2f, 0.2f}, Rgb diffuse = {0.8f, 0.8f, 0.8f},
             Rgb specular = {}, float shininess = 0.0f, std::string textureMap = "", bool twoSided = false)
        : name(std::move(name)),
          ambient(ambient),
          diffuse(diffuse),
          specular(specular),
          shininess(shininess),
          textureMap(std::move(textureMap)),
          twoSided(twoSided) {}

    std::string name;
    Rgb ambient;
    Rgb diffuse;
    Rgb specular;
    float shininess;         // 0..1
    std::string textureMap;  // texture 1 map file name; empty for none
    bool twoSided;
};

struct Face {
    uint16_t a = 0, b = 0, c = 0;  // point indices, counter-clockwise seen from the front
    std::string material;          // material name; empty for none
    uint32_t smoothing = 0;        // smoothing-group bit mask; 0 = flat
};

struct MeshData {
    std::string name;
    std::vector<Vec3> points;                  // world coordinates
    std::vector<std::array<float, 2>> texels;  // empty, or one (u, v) per point
    std::vector<Face> faces;
    Vec3 origin;  // the mesh's frame
};

struct Light {
    Light(std::string name = "", Vec3 position = {}, Rgb color = {1.0f, 1.0f, 1.0f}, bool spot = false,
          Vec3 target = {}, float hotspot = 30.0f, float falloff = 45.0f)
        : name(std::move(name)),
          position(position),
          color(color),
          spot(spot),
          target(target),
          hotspot(hotspot),
          falloff(falloff) {}

    std::string name;
    Vec3 position;
    Rgb color;
    bool spot;
    Vec3 target;    // spot lights only
    float hotspot;  // degrees, spot lights only
    float falloff;
};

constexpr uint16_t NO_PARENT = 65535;

// One keyframer node, keyed at frame 0 only.
struct Node {
    std::string name;      // object node: the mesh it draws
    std::string instance;  // object node: the instance's own name (may be empty)
    uint16_t parent = NO_PARENT;
    Vec3 pivot;
    Vec3 position;
    Vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotationAngle = 0.0f;  // radians, counter-clockwise looking down the axis (right-hand rule)
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

class Scene {
public:
    void addMaterial(const Material& material);
    void addMesh(const MeshData& mesh);
    void addLight(const Light& light);

    // Each returns the new node's id.
    uint16_t addNode(const Node& node);
    // A grouping node without geometry ("$$$DUMMY"); name is its visible name.
    uint16_t addDummyNode(const std::string& name, uint16_t parent, const Vec3& position = {});
    // The keyframer node of a light added with addLight; for a spot light
    // also its target node. Position and colour (and target) are the light's.
    uint16_t addLightNode(const std::string& lightName, uint16_t parent = NO_PARENT);

    void save(const std::string& path) const;

private:
    enum class NodeKind { Object, Dummy, Light, SpotTarget };
    struct NodeEntry {
        NodeKind kind;
        Node node;
    };
    uint16_t addEntry(NodeKind kind, const Node& node);
    const Light* findLight(const std::string& name) const;

    std::vector<Material> materials;
    std::vector<MeshData> meshes;
    std::vector<Light> lights;
    std::vector<NodeEntry> nodes;
};

// An axis-aligned box of 12 faces, 24 points (four per side, each side its
// own smoothing group, texels 0..1 across each side), frame at its centre.
MeshData makeBox(const std::string& name, const Vec3& min, const Vec3& max, const std::string& material);

}  // namespace model3ds
