// Where each file format the demo loads keeps its lengths, counts and
// offsets: the fields whose damage loaders are most likely to trust. Each
// walk stops quietly where the file stops making sense.
#pragma once

#include <vector>

#include "fuzz/mutants.h"

namespace fuzz {

std::vector<Field> pngFields(const Bytes& file);
std::vector<Field> jpegFields(const Bytes& file);
std::vector<Field> model3dsFields(const Bytes& file);
std::vector<Field> impulseTrackerFields(const Bytes& file);
std::vector<Field> trueTypeFields(const Bytes& file);

// Keyframer tracks of a 3DS file that hold one key, given a second key and the
// repeat flag, with pairs of key frames lib3ds's floating-point frame wrap
// cannot tell apart or that come out of order.
std::vector<Mutant> model3dsRepeatingTrackMutants(const Bytes& file);

// The head table's units per em made small: 16 is the least FreeType accepts,
// and every outline then scales up by the ratio to the real value.
std::vector<Mutant> trueTypeSmallUnitsMutants(const Bytes& file);

}  // namespace fuzz
