/*
 * Defines the demo's shared state and gives it its start-up values. Engine, data and flare
 * pointers start null through their initialisers. The per-frame and scene values are set by
 * resetDemoState, which a static initialiser runs before main and which can be called again to
 * replay from the beginning.
 */
#include "demo_state.h"

Ostrel::System* gSystem = nullptr;
Graphics* gGraphics = nullptr;
Sound* gSound = nullptr;
Physics* gPhysics = nullptr;

const std::string gTitle = ":: Tarvex v1.1 ::";

Font* gBigFont = nullptr;
Font* gSmallFont = nullptr;
Light* gSpot = nullptr;
Texture* gPanelTex = nullptr;
Texture* gSnapshotTex = nullptr;
Texture* gCaptionTex = nullptr;
Texture* gScreenTex = nullptr;
Texture* gEyeTex = nullptr;
Texture* gNoiseTex = nullptr;
Texture* gFlashTex = nullptr;
Texture* gTvTex = nullptr;
Texture* gFaceTex = nullptr;
Texture* gBbTex = nullptr;
Texture* gBirdsTex = nullptr;
Texture* gFormTex = nullptr;
Texture* gSkyTex = nullptr;
Texture* gCloudsTex = nullptr;
Mesh* gFacesMesh = nullptr;
Body* gFacesBody = nullptr;
Mesh* gDollarMesh = nullptr;
Body* gDollarBody1 = nullptr;
Body* gDollarBody2 = nullptr;
Body* gDollarBody3 = nullptr;
unsigned gCubeList = 0;
Mesh* gTvMesh = nullptr;
Mesh* gScreenMesh = nullptr;
Mesh* gSofaMesh = nullptr;
Mesh* gSkyMesh = nullptr;
// Zero-initialised, so every flare slot is null until loadData fills it.
Texture* gFlareTex[6] = {};

// These have no initialisers here: resetDemoState below sets them, and as file-scope globals they
// hold zero until it runs.
float gFrames;
std::int32_t gTicks;
float gTickCarry;
float* gSpectrum;
float gLevel;
std::uint32_t gOrder;
std::uint32_t gRow;
std::int32_t gStage;
std::int32_t gCubeLayers;
std::int32_t gShot;
bool gEnd;
float gSilentFrames;
bool gEndedBySilence;

float gTunnelFade;
float gTunnelAngle;
float gFormAlpha;
float gFormAngle;
float gFormSize;
float gFrameHead;
float gFrameTail;

float gStaticFade;
std::int32_t gStaticCounter;
const Texture* gStaticPicture;
float gStaticScroll;

float gRoomFade;
std::int32_t gChannel;
Vector3 gShotStart[6];
const Vector3 gShotEnd[6] = {
    {-25.0f, 10.0f, 30.0f}, {20.0f, 10.0f, -5.0f}, {25.0f, 5.0f, 10.0f},
    {0.0f, 5.0f, -10.0f},   {40.0f, 30.0f, 15.0f}, {-50.0f, 0.0f, 50.0f},
};
Vector3 gEye;
float gFlash;
bool gFlashArmed;

Vector3 gCubePos;
Vector3 gCubeVelocity;
float gCubeAngle;
float gCubeAlpha;
bool gCubeLaunched;
float gRoomDepth;

std::int32_t gPanelCountdown;
bool gSnapshotPending;
const char* const gHexDigits[16] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
std::string gGlyph;
const Color gGreen(0.2f, 0.7f, 0.2f, 1.0f);
const Color gWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Letter-spaced: one space between letters, two between words (three in the
// stretched title). The even ones carry the title phrase.
const std::string gCaptions[8] = {
    "t a r v e x  i n  l o o p.",   "n o i s e  f r o m  t h e  s e t", "t a r v e x   i n   l o o p.",
    "t h e  r o o m  h u m s  o n", "t a r v e x  i n  l o o p.",       "t h r e e  c o i n s  t u m b l e",
    "t a r v e x  i n  l o o p.",   "a n d  t h e n  t h e  s k y",
};
std::int32_t gShownStage;

float gOverlayAlpha;
bool gOverlayReset;
float gBirdsAngle;
float gBbAlpha;

float gSkyFade;
float gSkyAngle;
float gDarkFrames;

void resetDemoState() {
    gFrames = 0.0f;
    // A pass drawn before any frame has read the clock is one step, as
    // every frame at 60 fps is.
    gTicks = 1;
    // The first frame comes 0 s after the clocks' reset and counts as one
    // step, as every frame did when the steps were taken once per frame.
    gTickCarry = 1.0f;
    gSpectrum = nullptr;
    gLevel = 0.0f;
    gOrder = 0;
    gRow = 0;
    // gStage and gShownStage both start at -1, so the caption pass, which returns while they are
    // equal, draws nothing until the timeline reaches stage 0.
    gStage = -1;
    // A negative count keeps the cube pass from drawing anything until a scene sets a layer count.
    gCubeLayers = -1;
    gShot = 0;
    gEnd = false;
    gSilentFrames = 0.0f;
    gEndedBySilence = false;

    gTunnelFade = 0.0f;
    gTunnelAngle = 0.0f;
    gFormAlpha = 0.0f;
    gFormAngle = 0.0f;
    // Size 1, not 0: the form sprites grow from here by 0.75 pixels per 1/60 s.
    gFormSize = 1.0f;
    gFrameHead = 0.0f;
    gFrameTail = 0.0f;

    gStaticFade = 0.0f;
    gStaticCounter = 20;
    gStaticPicture = nullptr;
    gStaticScroll = 0.0f;

    gRoomFade = 0.0f;
    gChannel = 0;
    // Restored here because, unlike gShotEnd, the start points are not const.
    gShotStart[0] = Vector3(15.0f, 10.0f, 15.0f);
    gShotStart[1] = Vector3(-25.0f, 0.0f, 20.0f);
    gShotStart[2] = Vector3(-5.0f, 10.0f, -25.0f);
    gShotStart[3] = Vector3(-15.0f, 0.0f, 30.0f);
    gShotStart[4] = Vector3(5.0f, 5.0f, -25.0f);
    gShotStart[5] = Vector3(0.0f, 10.0f, 30.0f);
    gEye = Vector3::ZERO;
    gFlash = 0.0f;
    gFlashArmed = true;

    // The cube starts half faded in at z = -7, and advanceCube eases its alpha toward 0.8.
    gCubePos = Vector3(0.0f, 0.0f, -7.0f);
    gCubeVelocity = Vector3::ZERO;
    gCubeAngle = 0.0f;
    gCubeAlpha = 0.5f;
    // Unlaunched, so the cube pass launches it once in order 7, moving it to gRoomDepth and fading
    // it in again from zero.
    gCubeLaunched = false;
    gRoomDepth = -30.0f;

    gPanelCountdown = 1;
    gSnapshotPending = true;

    gShownStage = -1;

    gOverlayAlpha = 0.0f;
    gOverlayReset = true;
    gBirdsAngle = 0.0f;
    gBbAlpha = 0.0f;

    // The closing sky starts black and unturned; gDarkFrames counts toward the 180 frames of black
    // before the demo quits.
    gSkyFade = 0.0f;
    gSkyAngle = 0.0f;
    gDarkFrames = 0.0f;
}

namespace {
// Gives every value above its start-up value before main runs.
const bool stateInitialised = (resetDemoState(), true);
}  // namespace
