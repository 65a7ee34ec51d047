// The process-wide table of texture maps shared by all meshes: a second model
// naming a map that an earlier one loaded reuses its GL texture. Records are
// owned by the mesh whose load created them; that mesh withdraws them when it
// is destroyed, so the table never hands out a deleted texture.
#pragma once

#include <cstdint>

namespace model_detail {

constexpr int TEXTURE_TABLE_SIZE = 256;
constexpr int TEXTURE_NAME_SIZE = 260;

struct TextureRecord {
    char name[TEXTURE_NAME_SIZE] = {};
    int32_t loaded = 0;
    uint32_t glTexture = 0;
};

// The shared record for a map name (exact, case-sensitive), or null.
TextureRecord* findSharedTexture(const char* name);
// Enters a loaded record in the next free slot; false when all slots are used.
bool shareTexture(TextureRecord* record);
// Removes a record if it is in the table, keeping the others contiguous.
void withdrawSharedTexture(const TextureRecord* record);
int sharedTextureCount();

}  // namespace model_detail
