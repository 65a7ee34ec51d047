// The cube: a slowly tumbling translucent cube textured with the readout
// panel, inside nested larger shells, with the three coins rattling in it
// under physics. The cube is their container: the static faces body turns
// with it every frame. Up to order 7 it is drawn off-screen and reaches the
// television through the screen copy; from order 7 the room draws it in its
// own camera space, where it launches and flies off. At order 7 both callers
// run it, so everything in it advances twice in that order's frames.
#include <algorithm>

#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

// The cube turns this many degrees per 1/60 s.
constexpr float TURN_PER_STEP = 0.5f;
// The coins' world moves on in steps of one frame at 60 per second, as many
// as the frame stands for (gTicks), so the coins fall and tumble at the same
// speed at any frame rate. After a stall of more than a quarter of a second
// the rest is let go: the coins slow down for that frame instead of the world
// catching up on a long wait.
constexpr float COIN_STEP = 1.0f / 60.0f;
constexpr int MOST_COIN_STEPS = 15;

void turnBy(float angle) { gGraphics->rotate(angle, angle, -angle); }

void turnCube() { turnBy(gCubeAngle); }

void launchOnce() {
    if (gOrder == 7 && !gCubeLaunched) {
        // One display refresh's share of a unit step, per frame.
        gCubeVelocity = Vector3(0.3f, 0.1f, 0.4f).normalizedCopy() / 60.0f;
        gCubeLaunched = true;
        gCubePos.y = 4.113f;
        gCubePos.z = gRoomDepth;
        gCubeAlpha = 0.0f;
    }
}

void drawInnerShells() {
    Graphics& g = *gGraphics;
    const float base = gOrder <= 6 ? 1.0f + gLevel / 10.0f : 0.4f;
    gPanelTex->bind();
    float k = 0.2f;
    for (int i = 0; i < gCubeLayers; ++i) {
        const float a = gCubeAlpha * 0.8f - k / static_cast<float>(i + 1);
        g.setColor(a, a, a, a);
        const float size = gOrder <= 7 ? base + k : base + 0.4f * k;
        g.pushMatrix();
        g.translate(gCubePos);
        turnCube();
        g.scale(size, size, size);
        g.callList(gCubeList);
        g.popMatrix();
        k *= 2.0f;
    }
}

// The container takes the cube's turn (not its place or size: the coins are
// simulated about the origin and drawn where the cube is).
void turnContainer(float angle) {
    Matrix4 turn;
    gGraphics->pushMatrix();
    gGraphics->loadIdentity();
    turnBy(angle);
    gGraphics->getMatrix(MATRIX_MODELVIEW, &turn.m[0][0]);
    gFacesBody->setMatrix(turn);
    gGraphics->popMatrix();
}

void drawCoins(float bodyScale) {
    Graphics& g = *gGraphics;
    // Opaque once the cube has faded in far enough.
    g.enableBlend(gCubeAlpha < 0.6f);
    g.enableSphereMap(true);
    g.pushMatrix();
    g.translate(gCubePos);
    g.scale(bodyScale, bodyScale, bodyScale);
    const Color tint(gCubeAlpha, gCubeAlpha, gCubeAlpha, 1.0f);
    for (const Body* coin : {gDollarBody1, gDollarBody2, gDollarBody3}) {
        g.pushMatrix();
        g.multMatrix(coin->getMatrix());
        gDollarMesh->draw(tint);
        g.popMatrix();
    }
    g.popMatrix();
    g.enableSphereMap(false);
}

void drawOuterShell(float bodyScale) {
    Graphics& g = *gGraphics;
    g.enableCulling(false);
    g.enableBlend(true);
    g.setColor(gCubeAlpha / 1.2f, gCubeAlpha / 1.2f, gCubeAlpha / 1.2f, gCubeAlpha / 1.6f);
    gPanelTex->bind();
    g.pushMatrix();
    g.translate(gCubePos);
    turnCube();
    g.scale(bodyScale, bodyScale, bodyScale);
    g.callList(gCubeList);
    g.popMatrix();
    g.enableCulling(true);
}

// After the launch the cube drifts along its velocity and sideways with its
// tumble.
void fly() {
    const float theta = gCubeAngle * DEGREES_TO_RADIANS;
    gCubePos += gCubeVelocity * gFrames;
    gCubePos.x -= mathAbs(mathSin(theta) / 15.0f) * gFrames;
    gCubePos.z += mathAbs(mathCos(theta + DEGREES_TO_RADIANS) / 15.0f) * gFrames;
}

}  // namespace

// Each step has the container where the cube was at that step's moment: the
// last one at the cube's angle now, each earlier one half a degree before.
void stepCoins() {
    const int steps = std::min(gTicks, MOST_COIN_STEPS);
    for (int i = 0; i < steps; ++i) {
        turnContainer(gCubeAngle - TURN_PER_STEP * static_cast<float>(steps - 1 - i));
        gPhysics->update(COIN_STEP);
    }
}

void advanceCube() {
    gCubeAngle += TURN_PER_STEP * gFrames;
    gCubeAlpha = lerp(gCubeAlpha, 0.8f, gFrames * 0.02f);
    if (gOrder > 6) {
        fly();
    }
}

void drawCubePass() {
    if (gCubeLayers < 0) {
        return;
    }
    Graphics& g = *gGraphics;
    launchOnce();
    g.begin3D(0.1f, 10000.0f, 60.0f);
    if (gOrder > 6) {
        g.multMatrix(g.getViewMatrix());
    }
    g.enableTexturing(true);
    g.enableCulling(false);
    g.enableBlend(true);
    g.pushMatrix();
    drawInnerShells();
    g.popMatrix();
    g.enableCulling(true);

    const float bodyScale = gOrder <= 6 ? 1.0f : 0.4f;
    stepCoins();
    drawCoins(bodyScale);
    drawOuterShell(bodyScale);

    advanceCube();
    g.end3D();
}
