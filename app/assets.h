// The demo's data: every file read from data/ once, before the music starts,
// and the objects made with it (bodies, light, render textures, the cube list).
// All or nothing: the first constructor that throws ends loading with its
// status, and whatever was made before it is left for destroyAssets.
#pragma once

// The first step of the start-up: the music, the largest file, is read and
// decoded on a thread of its own while the window and the modules are made;
// loadData takes it (and reports a failure) in its place in the order.
void prepareData();
void loadData();
// Safe with any subset of the assets present.
void destroyAssets();
