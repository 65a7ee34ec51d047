// The overlay on top of the room and the sky. Up to order 9: the caption strip
// near the bottom of the screen, added on, every row torn sideways like a bad
// video signal. From order 10: soft blurred sprites of the birds, and from
// order 12 of the bb picture, drifting in a direction that turns with the
// music.
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

constexpr int STRIP_TOP = static_cast<int>(SCREEN_H) - 192;
constexpr int SPRITE_COPIES = 8;
constexpr float SPRITE_ZOOM = 0.1f;

void drawTornCaption() {
    Graphics& g = *gGraphics;
    g.begin2D(SCREEN_W, SCREEN_H);
    g.setBlend(BLEND_ONE, BLEND_ONE);
    g.setColor(gOverlayAlpha, gOverlayAlpha, gOverlayAlpha, gOverlayAlpha);
    gCaptionTex->bind();
    const int jump = gSystem->randomInt(16);
    const unsigned width = gCaptionTex->getWidth();
    const int rows = static_cast<int>(gCaptionTex->getHeight());
    g.beginQuads();
    for (int i = 0; i < rows; ++i) {
        const int tear = gSystem->randomInt(12) - 6;
        gCaptionTex->drawRegion(0, i, width, 1u, tear, STRIP_TOP + 2 * i + jump, SCREEN_W, 2);
    }
    g.end();
    g.setColorMask(true, true, true, true);
    g.end2D();
}

void drawSprites() {
    Graphics& g = *gGraphics;
    if (gOverlayReset) {
        gOverlayReset = false;
        gOverlayAlpha = 0.0f;
    }
    g.setBlend(BLEND_SRC_ALPHA, BLEND_ONE);
    const float theta = gBirdsAngle * DEGREES_TO_RADIANS;
    const float dx = mathSin(theta) * 48.0f * gFrames;
    const float dy = mathCos(theta) * 32.0f * gFrames;
    // A sprite too faint to change a pixel is skipped: drawing it costs more
    // than a screenful of blended pixels.
    if (gOrder <= 11) {
        const int x = static_cast<int>((SCREEN_W - gBirdsTex->getWidth()) / 2);
        const int y = static_cast<int>((SCREEN_H - gBirdsTex->getHeight()) / 2);
        if (gOverlayAlpha >= UNSEEN_WEIGHT) {
            g.drawBlurTrail(gBirdsTex, SPRITE_COPIES, SPRITE_ZOOM, gOverlayAlpha, 3.0f - mathCos(theta), 1.0f, 1.0f, dx,
                            dy, x, y, SCREEN_W, SCREEN_H);
        }
    } else {
        // Sticks out of the bottom-right corner.
        const int x = static_cast<int>(SCREEN_W) - static_cast<int>(gBbTex->getWidth()) + 32;
        const int y = static_cast<int>(SCREEN_H) - static_cast<int>(gBbTex->getHeight()) - 16;
        if (gBbAlpha >= UNSEEN_WEIGHT) {
            g.drawBlurTrail(gBbTex, SPRITE_COPIES, SPRITE_ZOOM, gBbAlpha, 3.0f + mathSin(theta), 1.0f, 1.0f, -dx, -dy,
                            x, y, SCREEN_W, SCREEN_H);
        }
        gBbAlpha = gEnd ? lerp(gBbAlpha, 0.0f, gFrames * 0.05f) : lerp(gBbAlpha, 0.25f, gFrames * 0.025f);
    }
    g.enableBlend(false);
    gBirdsAngle += gFrames * gLevel;
}

struct Approach {
    float target;
    float rate;
};

// The caption fades in with the room and out in the second half of order 9;
// the birds come in at order 10 and leave during order 11.
Approach overlayApproach() {
    if (gOrder == 9) {
        return gRow <= 31 ? Approach{0.8f, 0.02f} : Approach{0.0f, 0.05f};
    }
    if (gOrder == 10) {
        return {0.5f, 0.02f};
    }
    if (gOrder == 11) {
        return {0.0f, 0.02f};
    }
    return {0.8f, 0.02f};
}

}  // namespace

void drawOverlayPass() {
    if (gOrder <= 9) {
        drawTornCaption();
    } else {
        drawSprites();
    }
    const Approach a = overlayApproach();
    gOverlayAlpha = lerp(gOverlayAlpha, a.target, gFrames * a.rate);
}
