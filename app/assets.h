// The demo's data: every file read from data/ once, before the music starts,
// and the objects made with it (bodies, light, render textures, the cube list).
// All or nothing: the first constructor that throws ends loading with its
// status, and whatever was made before it is left for destroyAssets.
#pragma once

void loadData();
// Safe with any subset of the assets present.
void destroyAssets();
