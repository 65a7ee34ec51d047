/*
 * Shares loaded texture records through a fixed 256-slot array: lookup scans the used prefix,
 * sharing appends, and withdrawal shifts the tail down so no gap appears.
 */
#include "model/texture_table.h"

#include <cstring>

namespace model_detail {

namespace {

// Filled from slot 0 upward without gaps: a search stops at the first empty slot.
TextureRecord* slots[TEXTURE_TABLE_SIZE];
int used = 0;

}  // namespace

TextureRecord* findSharedTexture(const char* name) {
    for (int i = 0; i < used; ++i) {
        if (std::strcmp(slots[i]->name, name) == 0) {
            return slots[i];
        }
    }
    return nullptr;
}

bool shareTexture(TextureRecord* record) {
    if (used == TEXTURE_TABLE_SIZE) {
        return false;
    }
    slots[used++] = record;
    return true;
}

void withdrawSharedTexture(const TextureRecord* record) {
    for (int i = 0; i < used; ++i) {
        if (slots[i] == record) {
            // With used 5 and i 1, slots 2 to 4 move to 1 to 3 and slot 4 is cleared.
            std::memmove(&slots[i], &slots[i + 1], sizeof(slots[0]) * (used - i - 1));
            slots[--used] = nullptr;
            return;
        }
    }
}

int sharedTextureCount() { return used; }

}  // namespace model_detail
