// The TV static under the opening and the room: random rows of the noise
// picture, a picture rolling through it on torn scan lines that follow the
// music, and the television frame multiplied over everything. It paints every
// pixel, so the screen never needs clearing.
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

constexpr int ROW_HEIGHT = 2;     // pixels
constexpr int CHOOSE_EVERY = 20;  // steps of 1/60 s between picture choices, less one
// The quad at this depth just covers the screen in the 45-degree view.
constexpr float FRAME_DEPTH = -0.9f;

// Once the static has faded out, the noise rows, modulated by the fade, paint
// (0, 0, 0, 0) everywhere.
bool staticIsBlack() { return gStaticFade < UNSEEN_WEIGHT; }

// Once black, one clear paints the same as the 384 thin rows at a fraction
// of their cost; the rows' random draws are still made, so that everything
// drawn after them stays the same.
void clearNoiseRows() {
    const unsigned noiseHeight = gNoiseTex->getHeight();
    for (unsigned y = 0; y < SCREEN_H; y += 2) {
        gSystem->randomInt(static_cast<int>(noiseHeight));
        gSystem->randomInt(512);
    }
    gGraphics->setClearColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    gGraphics->clearColor();
}

void drawNoiseRows() {
    if (staticIsBlack()) {
        clearNoiseRows();
        return;
    }
    const unsigned noiseHeight = gNoiseTex->getHeight();
    gNoiseTex->bind();
    gGraphics->beginTriangles();
    for (unsigned y = 0; y < SCREEN_H; y += 2) {
        const int row = gSystem->randomInt(static_cast<int>(noiseHeight));
        const unsigned width = static_cast<unsigned>(gSystem->randomInt(512)) + SCREEN_W / 2;
        gNoiseTex->drawRegionToRightEdge(0, row, width, 1u, 0, static_cast<int>(y), SCREEN_W, ROW_HEIGHT);
    }
    gGraphics->end();
}

// A new picture every 21 steps of 1/60 s, the first in the first frame. The
// steps a frame overshoots by count towards the next choice; a stall that
// owes several choices makes one.
void choosePicture() {
    if (gStaticCounter >= CHOOSE_EVERY) {
        gStaticPicture = gSystem->randomInt(2) != 0 ? gSnapshotTex : gFaceTex;
        gStaticCounter = (gStaticCounter - CHOOSE_EVERY - 1) % (CHOOSE_EVERY + 1);
    }
    gStaticCounter += gTicks;
}

// Two rows in three show the picture's current row; the third is a gap that
// lets the noise through and rolls the picture on. Returns how far the gaps
// rolled it.
float drawPictureRows() {
    const Texture& picture = *gStaticPicture;
    picture.bind();
    float level = (gLevel + gStaticFade) * 0.4f;
    if (&picture == gFaceTex) {
        level *= 1.5f;
    }
    clamp01(level);
    float brightness = 0.3f;
    if (gSystem->randomInt(10) == 0) {
        brightness += gSystem->randomFloat(0.5f);
    }
    const unsigned width = picture.getWidth();
    const unsigned height = picture.getHeight();
    const float rollPerGap = static_cast<float>(SCREEN_H / height) * 0.5f;

    // A gap weighs the destination by its own alpha: over black it changes
    // nothing.
    const bool drawGaps = !staticIsBlack();
    unsigned gaps = 0;
    gGraphics->enableBlend(true);
    gGraphics->beginTriangles();
    for (unsigned y = 0; y < SCREEN_H; y += 2) {
        if (gSystem->randomInt(3) != 0) {
            const float lit = brightness * level;
            gGraphics->setColor(lit, lit, lit, level);
            const int row = static_cast<int>(static_cast<unsigned>(truncateToInt(gStaticScroll)) & (height - 1));
            picture.drawRegionToRightEdge(0, row, width, 1u, 0, static_cast<int>(y), SCREEN_W, ROW_HEIGHT);
        } else {
            ++gaps;
            gStaticScroll += rollPerGap;
            if (drawGaps) {
                gGraphics->setColor(0.0f, 0.0f, 0.0f, 0.0f);
                picture.drawRegionToRightEdge(0, 0, width, 1u, 0, static_cast<int>(y), SCREEN_W, ROW_HEIGHT);
            }
        }
    }
    gGraphics->end();
    return static_cast<float>(gaps) * rollPerGap;
}

// The gaps tear the picture down the screen within one frame; from one frame
// to the next it rolls on by that much and by the music's level once per 1/60 s
// (a frame of no step takes the gaps' roll back). At one step, exactly the
// gaps' roll and the level, as it always was.
void rollPicture(float gapRoll) {
    gStaticScroll += gapRoll * static_cast<float>(gTicks - 1);
    gStaticScroll += gLevel * static_cast<float>(gTicks);
}

}  // namespace

void drawTvStatic() {
    Graphics& g = *gGraphics;
    const float fade = gStaticFade;
    // The rows go one triangle each: the same pixels as two, in two thirds
    // of the rasteriser's time.
    g.beginBands2D(SCREEN_W, SCREEN_H, ROW_HEIGHT);
    g.enableBlend(false);
    g.setColor(fade, fade, fade, fade);
    drawNoiseRows();
    choosePicture();
    rollPicture(drawPictureRows());
    g.endBands2D();

    g.begin3D(0.1f, 10000.0f);
    g.setColor(fade, fade, fade, fade);
    g.setBlend(BLEND_OWN_COLOR, BLEND_OWN_COLOR);
    gTvTex->bind();
    g.beginQuads();
    gTvTex->drawInSpace(0.0f, 0.0f, FRAME_DEPTH, 1.0f, 0.75f);
    g.end();
    g.end3D();

    // Fades out ten times faster than it came.
    gStaticFade = gOrder <= 7 ? lerp(gStaticFade, 1.0f, gFrames * 0.0025f) : lerp(gStaticFade, 0.0f, gFrames * 0.025f);
}
