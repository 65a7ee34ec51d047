// The demo's process-wide state, in one place: the engine objects it owns
// (raw owning pointers, null before start-up and after shutdown), the data it
// loads, the per-frame values every scene reads, and each scene's own state.
// Everything here lives on the one thread that runs the frames.
#pragma once

#include <cstdint>
#include <string>

#include "font/font.h"
#include "graphics/graphics.h"
#include "light/light.h"
#include "math/color.h"
#include "math/vector3.h"
#include "model/mesh.h"
#include "physics/body.h"
#include "physics/physics.h"
#include "sound/sound.h"
#include "system/system.h"
#include "texture/texture.h"

// The picture every scene paints: the fixed display size of the demo.
constexpr unsigned SCREEN_W = 1024;
constexpr unsigned SCREEN_H = 768;

// ---- modules ----
extern Ostrel::System* gSystem;
extern Graphics* gGraphics;
extern Sound* gSound;
extern Physics* gPhysics;

// Window title and caption of the start-up question.
extern const std::string gTitle;

// ---- data, in loading order ----
extern Font* gBigFont;
extern Font* gSmallFont;
extern Light* gSpot;
extern Texture* gPanelTex;     // 256 x 256, the readout panel
extern Texture* gSnapshotTex;  // 256 x 256, the panel as it was at the start
extern Texture* gCaptionTex;   // 1024 x 64, the current caption
extern Texture* gScreenTex;    // 1024 x 1024, the whole screen of this frame
extern Texture* gEyeTex;
extern Texture* gNoiseTex;
extern Texture* gFlashTex;
extern Texture* gTvTex;
extern Texture* gFaceTex;
extern Texture* gBbTex;
extern Texture* gBirdsTex;
extern Texture* gFormTex;
extern Texture* gSkyTex;
extern Texture* gCloudsTex;
extern Mesh* gFacesMesh;
extern Body* gFacesBody;
extern Mesh* gDollarMesh;
extern Body* gDollarBody1;
extern Body* gDollarBody2;
extern Body* gDollarBody3;
extern unsigned gCubeList;
extern Mesh* gTvMesh;
extern Mesh* gScreenMesh;
extern Mesh* gSofaMesh;
extern Mesh* gSkyMesh;
// flare1, flare2, streaks, halo, rays, sun: handed to the lens flare as one array.
extern Texture* gFlareTex[6];

// ---- this frame, read from the clock and the music ----
extern float gFrames;  // frames at 60 per second since the last frame
// Whole steps of 1/60 s this frame stands for: what was once done once per
// frame is done this many times (1 every frame at 60 fps, 0 to 1 at 144 fps,
// 2 or 3 at 24 fps). The fraction of a step left over is carried.
extern std::int32_t gTicks;
extern float gTickCarry;
extern float* gSpectrum;  // 512 values
extern float gLevel;      // their sum: how loud the music is now
extern std::uint32_t gOrder;
extern std::uint32_t gRow;
extern std::int32_t gStage;       // -1, then 0-7: the timeline, which caption shows
extern std::int32_t gCubeLayers;  // inner shells of the cube; -1 switches the cube off
extern std::int32_t gShot;        // camera path of the room, 0-5
extern bool gEnd;                 // the music has faded below hearing
extern float gSilentFrames;       // frames since a song ended before its fade
extern bool gEndedBySilence;      // the run ended a few seconds after such a song

// ---- opening ----
extern float gTunnelFade;
extern float gTunnelAngle;
extern float gFormAlpha;
extern float gFormAngle;
extern float gFormSize;
extern float gFrameHead;
extern float gFrameTail;

// ---- TV static ----
extern float gStaticFade;
extern std::int32_t gStaticCounter;
extern const Texture* gStaticPicture;
extern float gStaticScroll;

// ---- room ----
extern float gRoomFade;
extern std::int32_t gChannel;
extern Vector3 gShotStart[6];
extern const Vector3 gShotEnd[6];
extern Vector3 gEye;
extern float gFlash;
extern bool gFlashArmed;

// ---- cube and coins ----
extern Vector3 gCubePos;
extern Vector3 gCubeVelocity;
extern float gCubeAngle;
extern float gCubeAlpha;
extern bool gCubeLaunched;
extern float gRoomDepth;

// ---- readout panel ----
extern std::int32_t gPanelCountdown;
extern bool gSnapshotPending;
extern const char* const gHexDigits[16];
extern std::string gGlyph;
extern const Color gGreen;
extern const Color gWhite;

// ---- caption bar ----
extern const std::string gCaptions[8];
extern std::int32_t gShownStage;

// ---- overlay ----
extern float gOverlayAlpha;
extern bool gOverlayReset;
extern float gBirdsAngle;
extern float gBbAlpha;

// ---- closing ----
extern float gSkyFade;
extern float gSkyAngle;
extern float gDarkFrames;  // frames the faded sky has stayed dark

// Destroys an object the demo owns and forgets it; a null one is skipped.
template <typename T>
void destroyOwned(T*& object) {
    delete object;
    object = nullptr;
}

// Puts every per-frame and scene value back to its value at start-up (tests,
// and a capture that plays the demo from the beginning).
void resetDemoState();
