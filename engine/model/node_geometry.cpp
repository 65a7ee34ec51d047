/*
 * Chooses the lib3ds mesh an object node draws, trying the morph name before the node's own name;
 * other nodes and the dummy get null.
 */
#include "model/node_geometry.h"

#include <cstring>

namespace model_detail {

Lib3dsMesh* geometryOfNode(Lib3dsFile* file, Lib3dsNode* node) {
    if (node->type != LIB3DS_OBJECT_NODE || std::strcmp(node->name, "$$$DUMMY") == 0) {
        return nullptr;
    }
    Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(file, node->data.object.morph);
    return mesh ? mesh : lib3ds_file_mesh_by_name(file, node->name);
}

}  // namespace model_detail
