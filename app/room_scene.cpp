// The room, orders 2 to 9: a dark fogged room with a sofa and a television,
// lit by a spot light fixed to the camera. The television's screen shows the
// live off-screen passes, its glass reflects a sphere map, and the furniture
// is traced with wireframe lines whose width follows the music. The camera
// glides along one of six paths; a green channel number counts seconds in the
// corner and a flash bursts at the first row of every order. From order 7 the
// cube flies through the room; from order 8 the room sinks into the fog.
#include <cstdio>

#include "data_requirements.h"
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

constexpr float SHOT_GLIDE = 0.002f;
constexpr float FLASH_DECAY = 0.025f;

void placeCamera() {
    Graphics& g = *gGraphics;
    Vector3& start = gShotStart[gShot];
    const Vector3& end = gShotEnd[gShot];
    const float t = gFrames * SHOT_GLIDE;
    start.x = lerp(start.x, end.x, t);
    start.y = lerp(start.y, end.y, t);
    start.z = lerp(start.z, end.z, t);
    gEye = start;
    g.setCameraPosition(gEye.x, gEye.y, gRoomDepth + gEye.z);
    if (gOrder <= 6) {
        g.cameraLookAt(0.0f, 2.0f, gRoomDepth);
    } else {
        g.cameraLookAt(gCubePos);
    }
    g.updateView();
}

void lightFromTheCamera(float fade) {
    Graphics& g = *gGraphics;
    gSpot->enable(1);
    gSpot->setPosition(g.getCameraPosition());
    gSpot->setDirection(g.getCameraForward());
    gSpot->apply();
    g.setAmbient(0.6f * fade, 0.6f * fade, 0.6f * fade, fade);
    g.setLocalViewer(true);
    g.enableLighting(true);
    g.setSeparateSpecular(true);
    g.setFogRange(1.0f, 65.0f);
    g.setFogColor(Color::BLACK);
    g.enableFog(true, FOG_LINEAR, FOG_NICEST);
}

void drawSofa(const Color& color) {
    gGraphics->pushMatrix();
    gSofaMesh->draw(color);
    gGraphics->popMatrix();
}

// Every television node but the glass.
void drawTvBody(const Color& color) {
    for (int i = 0; i < gTvMesh->getNodeCount(); ++i) {
        if (i == TV_GLASS_NODE) {
            continue;
        }
        gGraphics->pushMatrix();
        gTvMesh->drawNode(i, color);
        gGraphics->popMatrix();
    }
}

void drawSolids(float fade) {
    Graphics& g = *gGraphics;
    const Color shade(fade, fade, fade, fade);
    g.enableTexturing(false);
    drawSofa(shade);
    g.enableTexturing(true);
    drawTvBody(shade);

    g.enableBlend(true);
    g.enableSphereMap(true);
    g.pushMatrix();
    gTvMesh->drawNode(TV_GLASS_NODE, Color::WHITE);
    g.popMatrix();
    g.enableSphereMap(false);

    // The screen shows this frame's off-screen passes, unlit and seen from
    // either side.
    g.enableCulling(false);
    g.enableLighting(false);
    gScreenTex->bind();
    g.pushMatrix();
    gScreenMesh->draw(Color::WHITE);
    g.popMatrix();
    g.enableLighting(true);
    g.enableCulling(true);
}

void drawWireframe(float fade) {
    Graphics& g = *gGraphics;
    g.enableTexturing(false);
    const float e = (gLevel + fade) * 0.1f;
    g.enableColorMaterial(true);
    g.setFillMode(FILL_LINE);
    g.setLineWidth(gLevel * 0.5f + 1.0f);
    const Color trace(e, e, e, e);
    drawSofa(trace);
    drawTvBody(trace);
    g.setLineWidth(1.0f);
    g.setFillMode(FILL_SOLID);
    g.enableTexturing(true);
    g.enableColorMaterial(false);
}

void drawRoom(float fade) {
    Graphics& g = *gGraphics;
    g.begin3D(0.1f, 10000.0f, 60.0f);
    placeCamera();
    lightFromTheCamera(fade);
    g.pushMatrix();
    g.multMatrix(g.getViewMatrix());
    g.translate(0.0f, 0.0f, gRoomDepth);
    g.setBlend(BLEND_OWN_COLOR, BLEND_ONE_MINUS_DST_ALPHA);
    drawSolids(fade);
    drawWireframe(fade);
    g.popMatrix();
    g.setSeparateSpecular(false);
    g.enableLighting(false);
    g.setLocalViewer(false);
    gRoomDepth = gOrder <= 7 ? lerp(gRoomDepth, 0.0f, gFrames * 0.0001f) : lerp(gRoomDepth, -100.0f, gFrames * 0.001f);
    g.end3D();
}

// Two green digits, jittering up and down, that count the seconds.
void drawChannel(float fade) {
    Graphics& g = *gGraphics;
    g.begin2D(SCREEN_W, SCREEN_H);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", gChannel);
    const int jitter = gSystem->randomInt(16);
    g.setColorProductBlend();
    g.enableTexturing(false);
    gBigFont->print(80, 112 + jitter, Color(0.0f, fade, 0.0f, fade / 1.5f), "%s", number);
    g.enableTexturing(true);
    if (gSystem->getElapsedTime() >= 1000.0f) {
        gSystem->resetElapsedTime();
        ++gChannel;
    }
    g.end2D();
}

// Armed again only at row 1, so it fires once per order.
void triggerFlash() {
    if (gOrder >= 2 && gOrder <= 9 && gRow == 0 && gFlashArmed) {
        gFlashArmed = false;
        gFlash = 1.0f;
    } else if (gRow == 1) {
        gFlashArmed = true;
    }
}

void drawFlash() {
    if (gFlash <= 0.0f) {
        return;
    }
    Graphics& g = *gGraphics;
    g.begin3D(0.1f, 10000.0f);
    g.setColor(gFlash, gFlash, gFlash, gFlash);
    g.enableBlend(true);
    gSnapshotTex->bind();
    g.beginQuads();
    gSnapshotTex->drawInSpace(0.0f, 0.0f, -gFlash, 1.25f, 1.0f);
    g.end();
    g.pushMatrix();
    g.rotate(0.0f, 0.0f, gFlash * 3.1415927f * 0.5f * 57.29578f);
    gFlashTex->bind();
    g.beginQuads();
    gFlashTex->drawInSpace(0.0f, 0.0f, -2.0f * gFlash, 2.5f, 2.0f);
    g.end();
    g.popMatrix();
    g.enableBlend(false);
    g.end3D();
    gFlash -= FLASH_DECAY * gFrames;
    if (gFlash <= 0.0f) {
        gFlash = 0.0f;
    }
}

}  // namespace

void drawRoomScene() {
    const float fade = gRoomFade;
    drawRoom(fade);
    if (gOrder > 6) {
        drawCubePass();
    }
    gGraphics->enableFog(false, FOG_LINEAR, FOG_NICEST);
    drawOverlayPass();
    drawChannel(fade);
    gRoomFade = gOrder <= 7 ? lerp(fade, 1.0f, gFrames * 0.0025f) : lerp(fade, 0.0f, gFrames * 0.05f);
    triggerFlash();
    drawFlash();
}
