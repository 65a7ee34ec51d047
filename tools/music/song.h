// The whole piece as an Impulse Tracker module: samples, channel setup, one
// pattern per order, played once through.
#pragma once

#include "itwriter.h"

namespace music {

// The file name the demo loads, inside its data folder.
constexpr const char* SONG_FILE_NAME = "velmora-mono.it";

itwriter::Module composeSong();

}  // namespace music
