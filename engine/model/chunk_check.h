// A structural check of 3DS files, made before lib3ds sees them: lib3ds
// trusts every length, count and index it reads, so a truncated or damaged
// file can make it loop forever, read or write out of bounds, or recurse
// without end. The check walks the chunk tree and rejects what lib3ds would
// mishandle.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the file exists and every chunk that lib3ds descends into lies
// inside its parent with a length of at least 6, every counted array fits its
// chunk, face and material-group indices are in range, keyframer tracks hold
// the keys they announce, repeating tracks have their key frames in strictly
// increasing order and within 2^24 of zero, and node parents form no cycle.
bool is3dsFileSound(const char* path);
bool is3dsDataSound(const uint8_t* data, std::size_t size);
