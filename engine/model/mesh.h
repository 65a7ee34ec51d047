// Mesh: one 3DS model read through lib3ds and compiled into OpenGL display
// lists, one list per lib3ds mesh, replayed by walking the file's keyframer
// node tree. A Mesh also gathers every triangle of the model into one flat
// array (collisionVertices) that the physics module builds its shapes from.
//
// Texture maps named by the materials are loaded once per process: a table
// shared by all meshes maps each map name to its GL texture, so a second model
// naming the same map reuses it. The mesh whose load created a texture owns it
// and deletes it (and withdraws it from the shared table) when destroyed.
//
// Every constructor failure throws int -1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/color.h"
#include "math/vector3.h"

struct Lib3dsFile;
struct Lib3dsNode;
struct Lib3dsMesh;
class Texture;

namespace model_detail {
struct TextureRecord;
}

class Mesh {
public:
    // fileName: the 3DS file. textureFolder: where the materials' texture maps
    // are looked up. filter: 0 loads no texture map, any other value is the
    // TextureFilter the maps are loaded with. bindTextures: whether the lists
    // bind each material's texture; when false, textured materials still carry
    // texture coordinates for whatever texture the caller binds.
    Mesh(const char* fileName, const char* textureFolder, unsigned char filter, bool bindTextures);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // ---- drawing (mesh_draw.cpp) ----
    void draw(const Color& color);
    // Draws the tree of one top-level node; throws int -1 outside 0..nodeCount-1.
    void drawNode(int index, const Color& color);
    void drawBox(const Color& color, bool axes);
    void drawLights(const Color& color);
    // Turns the file's lights into GL_LIGHT0 + k, or disables them.
    void applyLights(bool enable);

    // ---- transform and queries (mesh_transform.cpp) ----
    void setPosition(float x, float y, float z);
    void setPosition(const Vector3& p);
    // Degrees about x, then y, then z.
    void setRotation(float x, float y, float z);
    void setRotation(const Vector3& r);
    void setScale(float x, float y, float z);
    void setScale(const Vector3& s);
    Vector3 getPosition() const { return position; }
    Vector3 getRotation() const { return rotation; }
    Vector3 getScale() const { return scale; }
    Vector3 getSize() const { return size; }
    float getMaxExtent() const { return maxExtent; }
    int getNodeCount() const { return nodeCount; }
    uint32_t getFaceCount() const { return faceCount; }
    uint32_t getPointCount() const { return pointCount; }
    // faceCount x 9 floats: three corners (x, y, z) per triangle, in the file's
    // coordinates. A lib3ds mesh drawn by several nodes is stored once; the
    // faces of its repeats stay zero.
    const float* getCollisionVertices() const { return collisionVertices.data(); }

    // index 0..255, unchecked. setTexture changes only what the destructor
    // deletes, never what the display lists bind.
    uint32_t getTexture(int index) const { return textures[index]; }
    void setTexture(int index, const Texture& texture);
    void setTexture(int index, uint32_t glTexture);

    float squaredDistanceTo(const Vector3& point) const;
    // value is a squared distance.
    bool isFartherThan(const Vector3& point, float value) const;
    // True when the point lies on or outside the cone of half-angle `angle`
    // (radians) around `direction` from the model's position.
    bool isOutsideCone(const Vector3& point, const Vector3& direction, float angle) const;

private:
    struct LoadState;

    void load(const char* folder, unsigned char filter, bool bindTextures);
    void countNode(Lib3dsNode* node, LoadState& load, unsigned char filter);
    void loadMaterialMaps(Lib3dsMesh* mesh, unsigned char filter);
    model_detail::TextureRecord* findOwnRecord(const char* mapName) const;
    void compileNode(Lib3dsNode* node, LoadState& load, bool bindTextures);
    void compileMesh(Lib3dsMesh* mesh, LoadState& load, bool bindTextures);
    void drawTree(Lib3dsNode* node);
    void applyModelTransform() const;
    void release();

    Lib3dsFile* file = nullptr;
    std::string textureFolder;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale;
    float maxExtent = 0.0f;
    Vector3 size;
    Vector3 boxMin;
    Vector3 boxMax;
    int nodeCount = 0;
    uint32_t faceCount = 0;
    uint32_t pointCount = 0;
    std::vector<float> collisionVertices;
    uint32_t listName = 0;
    uint32_t textureCount = 0;
    // At least 256 entries; the first textureCount are the GL textures this
    // load created, in load order.
    std::vector<uint32_t> textures;
    // Records of the texture maps this load created; withdrawn from the
    // shared table by the destructor.
    std::vector<std::unique_ptr<model_detail::TextureRecord>> ownRecords;
};
