// Mesh loading: reads the 3DS file, loads the materials' texture maps and
// records every lib3ds mesh once into a display list.
#include "model/mesh.h"

#include <GL/gl.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "model/chunk_check.h"
#include "model/node_geometry.h"
#include "model/texture_table.h"
#include "texture/texture.h"

using model_detail::TextureRecord;

namespace {

constexpr float MAX_SHININESS = 128.0f;

// Materials are looked up by name per face; faces without a material (or
// naming one the file lacks) get null and group together like any other.
Lib3dsMaterial* materialOf(Lib3dsFile* file, const Lib3dsFace& face) {
    return lib3ds_file_material_by_name(file, face.material);
}

// Number of consecutive faces from `first` that share its material.
uint32_t groupLength(Lib3dsFile* file, const Lib3dsMesh* mesh, uint32_t first, Lib3dsMaterial* material) {
    uint32_t end = first + 1;
    while (end < mesh->faces && materialOf(file, mesh->faceL[end]) == material) {
        ++end;
    }
    return end - first;
}

const TextureRecord* loadedRecord(const Lib3dsMaterial* material) {
    if (!material || material->texture1_map.name[0] == '\0') {
        return nullptr;
    }
    const auto* record = static_cast<const TextureRecord*>(material->texture1_map.user.p);
    return record && record->loaded ? record : nullptr;
}

void recordMaterial(Lib3dsMaterial* material) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material->ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material->diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material->specular);
    const float shininess = std::min(std::pow(2.0f, 10.0f * material->shininess), MAX_SHININESS);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

}  // namespace

struct Mesh::LoadState {
    // Wide enough that thousands of nodes instancing one large mesh cannot
    // wrap the count and leave the collision array shorter than what is
    // written into it.
    uint64_t faces = 0;
    uint64_t points = 0;
    std::size_t collisionWrite = 0;
};

Mesh::Mesh(const char* fileName, const char* folder, unsigned char filter, bool bindTextures)
    : position(Vector3::ZERO),
      rotation(Vector3::ZERO),
      scale(Vector3::ONE),
      size(Vector3::ZERO),
      boxMin(Vector3::ZERO),
      boxMax(Vector3::ZERO),
      textures(model_detail::TEXTURE_TABLE_SIZE, 0) {
    if (!fileName || !*fileName || !folder || !*folder) {
        throw -1;
    }
    if (!is3dsFileSound(fileName)) {
        throw -1;
    }
    file = lib3ds_file_load(fileName);
    if (!file) {
        throw -1;
    }
    try {
        load(folder, filter, bindTextures);
    } catch (const std::bad_alloc&) {
        // Running out of memory for the collision array or a list's scratch
        // buffers is a failed load like any other.
        release();
        throw -1;
    } catch (...) {
        release();
        throw;
    }
}

Mesh::~Mesh() { release(); }

void Mesh::load(const char* folder, unsigned char filter, bool bindTextures) {
    lib3ds_file_eval(file, 0.0f);
    textureFolder = folder;

    if (!file->nodes) {
        Lib3dsWord id = 0;
        for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
            Lib3dsNode* node = lib3ds_node_new_object();
            std::strcpy(node->name, mesh->name);
            node->node_id = id++;
            node->parent_id = LIB3DS_NO_PARENT;
            lib3ds_file_insert_node(file, node);
        }
    }

    LoadState load;
    for (Lib3dsNode* node = file->nodes; node; node = node->next) {
        countNode(node, load, filter);
    }
    if (load.faces == 0 || load.points == 0 || load.faces > UINT32_MAX || load.points > UINT32_MAX) {
        throw -1;
    }
    faceCount = static_cast<uint32_t>(load.faces);
    pointCount = static_cast<uint32_t>(load.points);
    collisionVertices.assign(static_cast<std::size_t>(faceCount) * 9, 0.0f);

    Lib3dsVector bmin, bmax;
    lib3ds_file_bounding_box_of_nodes(file, LIB3DS_TRUE, LIB3DS_FALSE, LIB3DS_FALSE, bmin, bmax);
    boxMin = Vector3(bmin[0], bmin[1], bmin[2]);
    boxMax = Vector3(bmax[0], bmax[1], bmax[2]);
    size = boxMax - boxMin;
    maxExtent = std::max({size.x, size.y, size.z});

    nodeCount = 0;
    for (Lib3dsNode* node = file->nodes; node; node = node->next) {
        compileNode(node, load, bindTextures);
        ++nodeCount;
    }
}

void Mesh::countNode(Lib3dsNode* node, LoadState& load, unsigned char filter) {
    for (Lib3dsNode* child = node->childs; child; child = child->next) {
        countNode(child, load, filter);
    }
    Lib3dsMesh* mesh = model_detail::geometryOfNode(file, node);
    if (!mesh) {
        return;
    }
    load.faces += mesh->faces;
    load.points += mesh->points;
    if (filter != 0) {
        loadMaterialMaps(mesh, filter);
    }
}

void Mesh::loadMaterialMaps(Lib3dsMesh* mesh, unsigned char filter) {
    for (uint32_t first = 0; first < mesh->faces;) {
        Lib3dsMaterial* material = materialOf(file, mesh->faceL[first]);
        first += groupLength(file, mesh, first, material);
        if (!material || material->name[0] == '\0' || material->texture1_map.name[0] == '\0' ||
            material->texture1_map.user.p) {
            continue;
        }
        const char* mapName = material->texture1_map.name;
        TextureRecord* shared = model_detail::findSharedTexture(mapName);
        if (!shared) {
            shared = findOwnRecord(mapName);
        }
        if (shared) {
            material->texture1_map.user.p = shared;
            continue;
        }
        ownRecords.push_back(std::make_unique<TextureRecord>());
        TextureRecord* record = ownRecords.back().get();
        material->texture1_map.user.p = record;

        const std::string path = textureFolder.empty() ? mapName : textureFolder + "/" + mapName;
        record->glTexture = Texture(path.c_str(), filter).release();
        if (record->glTexture == 0) {
            continue;
        }
        std::strncpy(record->name, mapName, sizeof(record->name) - 1);
        record->loaded = 1;
        // A full table only stops the sharing: this mesh still owns and uses the texture.
        model_detail::shareTexture(record);
        if (textureCount == textures.size()) {
            textures.push_back(0);
        }
        textures[textureCount++] = record->glTexture;
    }
}

// Textures this load could not enter in a full table are still shared among
// its own materials.
TextureRecord* Mesh::findOwnRecord(const char* mapName) const {
    for (const auto& record : ownRecords) {
        if (record->loaded && std::strcmp(record->name, mapName) == 0) {
            return record.get();
        }
    }
    return nullptr;
}

void Mesh::compileNode(Lib3dsNode* node, LoadState& load, bool bindTextures) {
    for (Lib3dsNode* child = node->childs; child; child = child->next) {
        compileNode(child, load, bindTextures);
    }
    Lib3dsMesh* mesh = model_detail::geometryOfNode(file, node);
    if (mesh && mesh->user.d == 0) {
        compileMesh(mesh, load, bindTextures);
    }
}

void Mesh::compileMesh(Lib3dsMesh* mesh, LoadState& load, bool bindTextures) {
    const GLuint list = glGenLists(1);
    mesh->user.d = list;
    listName = list;
    glNewList(list, GL_COMPILE);

    // The file stores vertices in world coordinates; the list takes them back
    // into the mesh's own frame, where the node matrix places them.
    Lib3dsMatrix inverse;
    lib3ds_matrix_copy(inverse, mesh->matrix);
    lib3ds_matrix_inv(inverse);
    glMultMatrixf(&inverse[0][0]);

    std::vector<Lib3dsVector> normals(static_cast<std::size_t>(mesh->faces) * 3);
    lib3ds_mesh_calculate_normals(mesh, normals.data());

    // Texel lists shorter than the point list cannot be indexed by point.
    const bool hasTexels = mesh->texelL && mesh->texels >= mesh->points;
    std::vector<float> vertices;
    GLuint lastBound = 0;
    bool lastTextured = false;

    for (uint32_t first = 0; first < mesh->faces;) {
        Lib3dsMaterial* material = materialOf(file, mesh->faceL[first]);
        const uint32_t count = groupLength(file, mesh, first, material);
        if (material) {
            recordMaterial(material);
        }
        const TextureRecord* record = hasTexels ? loadedRecord(material) : nullptr;
        const bool textured = record != nullptr;
        if (textured && bindTextures && record->glTexture != lastBound) {
            glBindTexture(GL_TEXTURE_2D, record->glTexture);
            lastBound = record->glTexture;
        }

        // Each group gets its own array in its own layout, so every draw starts
        // at its group's first vertex whatever the layouts of the groups before.
        vertices.clear();
        for (uint32_t f = first; f < first + count; ++f) {
            const Lib3dsFace& face = mesh->faceL[f];
            for (int corner = 0; corner < 3; ++corner) {
                const Lib3dsWord index = face.points[corner];
                if (textured) {
                    vertices.insert(vertices.end(), mesh->texelL[index], mesh->texelL[index] + 2);
                }
                const float* normal = normals[3 * f + corner];
                vertices.insert(vertices.end(), normal, normal + 3);
                const float* point = mesh->pointL[index].pos;
                vertices.insert(vertices.end(), point, point + 3);
                std::copy(point, point + 3, collisionVertices.begin() + load.collisionWrite + 3 * corner);
            }
            load.collisionWrite += 9;
        }
        glInterleavedArrays(textured ? GL_T2F_N3F_V3F : GL_N3F_V3F, 0, vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * count));
        lastTextured = textured;
        first += count;
    }

    if (lastTextured || bindTextures) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEndList();
}

void Mesh::release() {
    if (file) {
        for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
            if (mesh->user.d != 0) {
                glDeleteLists(static_cast<GLuint>(mesh->user.d), 1);
            }
        }
    }
    for (uint32_t i = 0; i < textureCount; ++i) {
        if (textures[i] != 0) {
            glDeleteTextures(1, &textures[i]);
        }
    }
    for (const auto& record : ownRecords) {
        model_detail::withdrawSharedTexture(record.get());
    }
    ownRecords.clear();
    if (file) {
        lib3ds_file_free(file);
        file = nullptr;
    }
}
