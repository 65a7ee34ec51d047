// Which lib3ds mesh a keyframer node draws, shared by loading and drawing.
#pragma once

#include <lib3ds/file.h>
#include <lib3ds/node.h>

namespace model_detail {

// Object nodes other than "$$$DUMMY" draw the mesh named by their morph track,
// or else by their own name; every other node draws nothing itself (its
// children may).
Lib3dsMesh* geometryOfNode(Lib3dsFile* file, Lib3dsNode* node);

}  // namespace model_detail
