// Builds the lib3ds structures from the Scene's plain description in one go at
// save time, so a Scene can be saved again after further additions.
#include "model3ds.h"

#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace model3ds {

namespace {

// A name must be shorter than this so copyName's terminator fits: 63 characters pass, 64 throw.
constexpr std::size_t NAME_CAPACITY = 64;
const char* const DUMMY_NAME = "$$$DUMMY";

// Names are checked against NAME_CAPACITY before any lib3ds object is made.
void copyName(char* dest, const std::string& name) { std::memcpy(dest, name.c_str(), name.size() + 1); }

void setRgb(float* dest, const Rgb& c) {
    dest[0] = c.r;
    dest[1] = c.g;
    dest[2] = c.b;
}

void setVec(float* dest, const Vec3& v) {
    dest[0] = v.x;
    dest[1] = v.y;
    dest[2] = v.z;
}

// Inserts one key at frame 0 holding the three floats at value, then runs lib3ds's setup on the
// track; value must point at three floats.
void keyLin3(Lib3dsLin3Track& track, const float* value) {
    Lib3dsLin3Key* key = lib3ds_lin3_key_new();
    key->tcb.frame = 0;
    std::memcpy(key->value, value, sizeof(Lib3dsVector));
    lib3ds_lin3_track_insert(&track, key);
    lib3ds_lin3_track_setup(&track);
}

void keyLin3(Lib3dsLin3Track& track, const Vec3& v) {
    float value[3];
    setVec(value, v);
    keyLin3(track, value);
}

void keyRgb(Lib3dsLin3Track& track, const Rgb& c) {
    float value[3];
    setRgb(value, c);
    keyLin3(track, value);
}

// Adds one rotation key at frame 0 about axis and sets the track up, as keyLin3 does.
void keyRotation(Lib3dsQuatTrack& track, const Vec3& axis, float angle) {
    Lib3dsQuatKey* key = lib3ds_quat_key_new();
    key->tcb.frame = 0;
    setVec(key->axis, axis);
    // 3DS keys turn clockwise about their axis; callers speak right-handed.
    key->angle = -angle;
    lib3ds_quat_track_insert(&track, key);
    lib3ds_quat_track_setup(&track);
}

void checkName(const std::string& name, const char* what) {
    if (name.size() >= NAME_CAPACITY) {
        throw std::runtime_error(std::string(what) + " name too long: " + name);
    }
}

// Both names are checked before lib3ds_material_new, so a bad name throws without allocating.
Lib3dsMaterial* buildMaterial(const Material& m) {
    checkName(m.name, "material");
    checkName(m.textureMap, "texture map");
    Lib3dsMaterial* mat = lib3ds_material_new();
    copyName(mat->name, m.name);
    setRgb(mat->ambient, m.ambient);
    setRgb(mat->diffuse, m.diffuse);
    setRgb(mat->specular, m.specular);
    // The fourth component of each colour is fixed at 1.
    mat->ambient[3] = mat->diffuse[3] = mat->specular[3] = 1.0f;
    mat->shininess = m.shininess;
    mat->two_sided = m.twoSided;
    // An empty textureMap leaves texture 1 unset; otherwise the map is used at full strength.
    if (!m.textureMap.empty()) {
        copyName(mat->texture1_map.name, m.textureMap);
        mat->texture1_map.percent = 1.0f;
    }
    return mat;
}

Lib3dsMesh* buildMesh(const MeshData& m) {
    // All checks run before lib3ds_mesh_new, so a rejected mesh allocates nothing; counts are
    // capped at 65535 to fit 16-bit indices.
    if (m.points.size() > 65535 || m.faces.size() > 65535) {
        throw std::runtime_error("mesh too large for 3DS: " + m.name);
    }
    if (!m.texels.empty() && m.texels.size() != m.points.size()) {
        throw std::runtime_error("texels must match points: " + m.name);
    }
    checkName(m.name, "mesh");
    for (const Face& f : m.faces) {
        // Each corner must index an existing point: with 8 points, index 8 throws.
        if (f.a >= m.points.size() || f.b >= m.points.size() || f.c >= m.points.size()) {
            throw std::runtime_error("face index out of range in mesh " + m.name);
        }
        checkName(f.material, "face material");
    }
    Lib3dsMesh* mesh = lib3ds_mesh_new(m.name.c_str());
    lib3ds_matrix_identity(mesh->matrix);
    // matrix[3] is the translation row, so the mesh frame is the identity moved to origin.
    setVec(mesh->matrix[3], m.origin);

    lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(m.points.size()));
    for (std::size_t i = 0; i < m.points.size(); ++i) {
        setVec(mesh->pointL[i].pos, m.points[i]);
    }
    if (!m.texels.empty()) {
        // Texels were checked to be one per point, so both lists share indices.
        lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(m.texels.size()));
        for (std::size_t i = 0; i < m.texels.size(); ++i) {
            mesh->texelL[i][0] = m.texels[i][0];
            mesh->texelL[i][1] = m.texels[i][1];
        }
    }
    lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(m.faces.size()));
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
        const Face& f = m.faces[i];
        Lib3dsFace& face = mesh->faceL[i];
        face.points[0] = f.a;
        face.points[1] = f.b;
        face.points[2] = f.c;
        // All three edges are marked visible.
        face.flags = LIB3DS_FACE_FLAG_VIS_AB | LIB3DS_FACE_FLAG_VIS_BC | LIB3DS_FACE_FLAG_VIS_AC;
        face.smoothing = f.smoothing;
        copyName(face.material, f.material);
    }
    return mesh;
}

Lib3dsLight* buildLight(const Light& l) {
    checkName(l.name, "light");
    Lib3dsLight* light = lib3ds_light_new(l.name.c_str());
    setVec(light->position, l.position);
    setRgb(light->color, l.color);
    light->multiplier = 1.0f;
    // Target, hotspot and falloff are copied only for spot lights.
    if (l.spot) {
        light->spot_light = 1;
        setVec(light->spot, l.target);
        light->hot_spot = l.hotspot;
        light->fall_off = l.falloff;
    }
    return light;
}

// Lets unique_ptr free the lib3ds file on every exit from save, including a throw from a builder
// or a failed save.
struct FileDeleter {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
};

}  // namespace

void Scene::addMaterial(const Material& material) { materials.push_back(material); }

void Scene::addMesh(const MeshData& mesh) { meshes.push_back(mesh); }

void Scene::addLight(const Light& light) { lights.push_back(light); }

uint16_t Scene::addEntry(NodeKind kind, const Node& node) {
    // The next id must stay below NO_PARENT so that no node takes the sentinel's value.
    if (nodes.size() >= NO_PARENT) {
        throw std::runtime_error("too many nodes");
    }
    // Parents must already exist: with 3 nodes, parent 2 is accepted and parent 3 throws.
    if (node.parent != NO_PARENT && node.parent >= nodes.size()) {
        throw std::runtime_error("node parent must be added first: " + node.name);
    }
    checkName(node.name, "node");
    checkName(node.instance, "instance");
    nodes.push_back({kind, node});
    // A node's id is its index in nodes, which save copies into node_id.
    return static_cast<uint16_t>(nodes.size() - 1);
}

uint16_t Scene::addNode(const Node& node) { return addEntry(NodeKind::Object, node); }

// A dummy node always carries DUMMY_NAME as its name; the caller's name goes into instance.
uint16_t Scene::addDummyNode(const std::string& name, uint16_t parent, const Vec3& position) {
    Node node;
    node.name = DUMMY_NAME;
    node.instance = name;
    node.parent = parent;
    node.position = position;
    return addEntry(NodeKind::Dummy, node);
}

// Linear search; with duplicate names the first light added wins.
const Light* Scene::findLight(const std::string& name) const {
    for (const Light& l : lights) {
        if (l.name == name) {
            return &l;
        }
    }
    return nullptr;
}

// The light must have been added through addLight. The returned id is the light node's; a spot
// light also gets a target entry at the next id with the same name and parent.
uint16_t Scene::addLightNode(const std::string& lightName, uint16_t parent) {
    const Light* light = findLight(lightName);
    if (!light) {
        throw std::runtime_error("light node for an unknown light: " + lightName);
    }
    Node node;
    node.name = lightName;
    node.parent = parent;
    uint16_t id = addEntry(NodeKind::Light, node);
    if (light->spot) {
        addEntry(NodeKind::SpotTarget, node);
    }
    return id;
}

// Materials, meshes and lights are all built and inserted before any node.
void Scene::save(const std::string& path) const {
    std::unique_ptr<Lib3dsFile, FileDeleter> file(lib3ds_file_new());
    if (!file) {
        throw std::runtime_error("lib3ds_file_new failed");
    }
    // lib3ds keeps each of these lists sorted by name, whatever the insertion order.
    for (const Material& m : materials) {
        lib3ds_file_insert_material(file.get(), buildMaterial(m));
    }
    for (const MeshData& m : meshes) {
        lib3ds_file_insert_mesh(file.get(), buildMesh(m));
    }
    for (const Light& l : lights) {
        lib3ds_file_insert_light(file.get(), buildLight(l));
    }

    // The loop index is the node id; parent_id is copied as stored, NO_PARENT for roots.
    for (std::size_t id = 0; id < nodes.size(); ++id) {
        const NodeEntry& entry = nodes[id];
        const Node& n = entry.node;
        Lib3dsNode* node = nullptr;
        switch (entry.kind) {
        case NodeKind::Object:
        case NodeKind::Dummy:
            // Dummy nodes are written as object nodes; only their name and instance differ.
            node = lib3ds_node_new_object();
            copyName(node->name, n.name);
            copyName(node->data.object.instance, n.instance);
            setVec(node->data.object.pivot, n.pivot);
            keyLin3(node->data.object.pos_track, n.position);
            keyRotation(node->data.object.rot_track, n.rotationAxis, n.rotationAngle);
            keyLin3(node->data.object.scl_track, n.scale);
            break;
        case NodeKind::Light: {
            // The name was found when addLightNode stored it and lights are only appended, so this
            // lookup finds the same light and is not null.
            const Light* light = findLight(n.name);
            node = lib3ds_node_new_light();
            copyName(node->name, n.name);
            keyLin3(node->data.light.pos_track, light->position);
            keyRgb(node->data.light.col_track, light->color);
            break;
        }
        case NodeKind::SpotTarget: {
            const Light* light = findLight(n.name);
            // The target node's position key is the light's target point.
            node = lib3ds_node_new_spot();
            copyName(node->name, n.name);
            keyLin3(node->data.spot.pos_track, light->target);
            break;
        }
        }
        node->node_id = static_cast<Lib3dsWord>(id);
        node->parent_id = n.parent;
        lib3ds_file_insert_node(file.get(), node);
    }

    // A false return from lib3ds_file_save throws; the unique_ptr still frees the file.
    if (!lib3ds_file_save(file.get(), path.c_str())) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The frame sits at the box centre, for example (0, 0, 0) for min (-1, -1, -1) and max (1, 1, 1).
MeshData makeBox(const std::string& name, const Vec3& min, const Vec3& max, const std::string& material) {
    MeshData mesh;
    mesh.name = name;
    mesh.origin = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    // Each side: its four corners counter-clockwise seen from outside.
    const Vec3 sides[6][4] = {
        {{max.x, min.y, min.z}, {max.x, max.y, min.z}, {max.x, max.y, max.z}, {max.x, min.y, max.z}},
        {{min.x, max.y, min.z}, {min.x, min.y, min.z}, {min.x, min.y, max.z}, {min.x, max.y, max.z}},
        {{max.x, max.y, min.z}, {min.x, max.y, min.z}, {min.x, max.y, max.z}, {max.x, max.y, max.z}},
        {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z}, {min.x, min.y, max.z}},
        {{min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}},
        {{min.x, max.y, min.z}, {max.x, max.y, min.z}, {max.x, min.y, min.z}, {min.x, min.y, min.z}},
    };
    // Texel corners follow the same order as each side's points, so every side maps the full 0..1
    // square.
    const std::array<float, 2> corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int s = 0; s < 6; ++s) {
        // Index of this side's first point: 0, 4, 8, 12, 16, 20.
        const auto base = static_cast<uint16_t>(mesh.points.size());
        for (int k = 0; k < 4; ++k) {
            mesh.points.push_back(sides[s][k]);
            mesh.texels.push_back(corners[k]);
        }
        // Side s uses smoothing group bit s, values 1 to 32, so no two sides smooth into each
        // other.
        const uint32_t group = 1u << s;
        // Two triangles, corners 0-1-2 and 0-2-3 of the side, keep the counter-clockwise order
        // seen from outside.
        mesh.faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), material, group});
        mesh.faces.push_back({base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), material, group});
    }
    return mesh;
}

}  // namespace model3ds
