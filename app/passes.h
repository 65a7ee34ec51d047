// The demo's passes and scenes, one file each. The off-screen passes draw into
// the back buffer and keep what they drew in a texture; the visible scenes
// then paint the whole screen over it.
#pragma once

#include "graphics/render_types.h"

// Off-screen: the cube with the coins tumbling in it (also drawn in the room
// from order 7), the readout panel and the caption strip.
void drawCubePass();
void drawPanelPass();
void drawCaptionPass();

// Visible: the TV static under the opening and the room, the three scenes,
// and the overlay that the room and the closing scene put on top.
void drawTvStatic();
void drawOpeningScene();
void drawRoomScene();
void drawClosingScene();
void drawOverlayPass();

// What moves with time in the cube pass and the closing scene, without the
// drawing (their draw functions call these): the coins' world stepped through
// the frame's steps of 1/60 s with the container turning along; the cube's
// turn, fade and flight; the sky's turn and fade and the demo's end once it is
// dark.
void stepCoins();
void advanceCube();
void advanceClosingScene();

// Degrees to radians, as every scene converts them.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// A colour weight or alpha below half an 8-bit step rounds to nothing: work
// weighted by less changes no pixel and may be skipped.
constexpr float UNSEEN_WEIGHT = 0.5f / 255.0f;
