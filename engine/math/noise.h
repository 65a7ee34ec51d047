// Integer-hash value noise for the scenes' flicker and clouds.
#pragma once

// Pseudo-random float in [0, 1) from a 32-bit integer; the same n always gives
// the same value.
float hashNoise(int n);

// Smooth noise in [0, 120) over a lattice of zoom-sized cells whose rows lie
// stride / zoom indices apart; seed shifts the whole lattice. count <= 0 gives 0.
float valueNoise(float x, float y, int stride, int count, int seed, double zoom);
