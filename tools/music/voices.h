// The module's instruments, each synthesised from scratch into one mono
// 16-bit sample. Percussion and textures are made at 44.1 kHz and play at
// that rate on C-5; tonal voices hold a waveform whose C-5 is middle C, with
// the sustained part looped over whole periods so that it holds without a
// click for as long as a note lasts.
#pragma once

#include "itwriter.h"

namespace music {

// Percussion.
itwriter::Sample kickDrum();
itwriter::Sample clap();
itwriter::Sample closedHat();
itwriter::Sample openHat();
itwriter::Sample clockTick();
itwriter::Sample impact();

// Textures.
itwriter::Sample tvStatic();
itwriter::Sample noiseRiser();

// Tonal voices.
itwriter::Sample bass();
itwriter::Sample darkPad();
itwriter::Sample airPad();
itwriter::Sample lead();
itwriter::Sample pluck();
itwriter::Sample bell();

}  // namespace music
