// The opening, orders 0 and 1: the readout panel as a tunnel of seven
// wobbling nested copies, two form sprites spinning at its corners (one added,
// one subtracted), and green frame lines growing from its corners along its
// edges. Everything fades in during order 0 and out during order 1, while the
// frame lines run off.
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

const Color PURE_GREEN(0.0f, 1.0f, 0.0f, 1.0f);

struct PanelEdges {
    int left, right, top, bottom;
};

PanelEdges centredPanel() {
    const unsigned w = gPanelTex->getWidth();
    const unsigned h = gPanelTex->getHeight();
    return {static_cast<int>((SCREEN_W - w) / 2), static_cast<int>((SCREEN_W + w) / 2),
            static_cast<int>((SCREEN_H - h) / 2), static_cast<int>((SCREEN_H + h) / 2)};
}

void drawTunnel(const PanelEdges& e) {
    const int w = static_cast<int>(gPanelTex->getWidth());
    const int h = static_cast<int>(gPanelTex->getHeight());
    gPanelTex->bind();
    for (int c = 1; c <= 127; c *= 2) {
        // Each copy further out is a little dimmer.
        float a = (gTunnelFade - static_cast<float>(c) * 0.00390625f) * 0.5f;
        clamp(a, 0.0f, 1.0f);
        gGraphics->setColor(a, a, a, a);
        const float phase = (static_cast<float>(c) + gTunnelAngle) * DEGREES_TO_RADIANS;
        const int v = truncateToInt(mathSin(phase) * 16.0f) + 2 * c;
        const int u = truncateToInt(mathCos(phase) * 16.0f) + 2 * c;
        gGraphics->beginQuads();
        gPanelTex->draw(e.left - v, e.top - u, w + 2 * v, h + 2 * u);
        gGraphics->end();
    }
    gTunnelAngle += 2.0f * gFrames;
    gTunnelFade = lerp(gTunnelFade, gOrder == 0 ? 0.8f : 0.0f, gFrames * 0.01f);
}

void drawFormSprites(const PanelEdges& e) {
    Graphics& g = *gGraphics;
    g.enableBlend(true);
    const int n = truncateToInt(gFormSize);
    g.setColor(gFormAlpha, gFormAlpha, gFormAlpha, gFormAlpha);
    gFormTex->bind();

    g.pushMatrix();
    g.translate(static_cast<float>(e.right), static_cast<float>(e.top), 0.0f);
    g.rotate(0.0f, 0.0f, gFormAngle);
    g.beginQuads();
    gFormTex->draw(-n / 2, -n / 2, n, n);
    g.end();
    g.popMatrix();

    g.setBlendEquation(BLEND_EQ_REVERSE_SUBTRACT);
    g.pushMatrix();
    g.translate(static_cast<float>(e.left), static_cast<float>(e.bottom), 0.0f);
    g.rotate(0.0f, 0.0f, -gFormAngle);
    g.beginQuads();
    gFormTex->draw(-n / 2, -n / 2, n, n);
    gFormTex->draw(-n / 2, -n / 2, n, n);
    g.end();
    g.popMatrix();
    g.setBlendEquation(BLEND_EQ_ADD);

    gFormAngle += 2.0f * gFormAlpha * gFrames;
    gFormSize += 0.75f * gFrames;
    gFormAlpha = gOrder == 0 ? lerp(gFormAlpha, 0.8f, gFrames * 0.02f) : lerp(gFormAlpha, 0.0f, gFrames * 0.01f);
}

// The four edges' segments, each shifted by `offset` across its edge: dark at
// distance q from the corner, bright at distance p.
void drawEdgeSegments(const PanelEdges& e, int q, int p, int offset, const Color& dark, const Color& bright) {
    Graphics& g = *gGraphics;
    g.gradientLine2D(e.left + q, e.top + offset, e.left + p, e.top + offset, dark, bright);
    g.gradientLine2D(e.right - q, e.bottom + offset, e.right - p, e.bottom + offset, dark, bright);
    g.gradientLine2D(e.left + offset, e.top + q, e.left + offset, e.top + p, dark, bright);
    g.gradientLine2D(e.right + offset, e.bottom - q, e.right + offset, e.bottom - p, dark, bright);
}

void drawFrameLines(const PanelEdges& e) {
    Graphics& g = *gGraphics;
    const int p = truncateToInt(gFrameHead);
    const int q = truncateToInt(gFrameTail);
    g.enableTexturing(false);
    g.beginLines();
    drawEdgeSegments(e, q, p, 0, Color::BLACK, PURE_GREEN);
    drawEdgeSegments(e, q, p, 0, Color::BLACK, Color::WHITE);
    // The glow: fainter copies on both sides of every edge.
    for (int i = 1; i <= 10; ++i) {
        const float u = static_cast<float>(i) * 25.0f / 255.0f;
        const Color glow = Color::MID_GREEN - Color(u, u, u, u);
        drawEdgeSegments(e, q, p, i, Color::BLACK, glow);
        drawEdgeSegments(e, q, p, -i, Color::BLACK, glow);
    }
    g.end();
    g.enableTexturing(true);

    const float width = static_cast<float>(SCREEN_W);
    if (gFrameHead < width) {
        gFrameHead += gFrames;
    }
    if (gOrder >= 1 && gFrameTail < width) {
        gFrameTail += 2.0f * gFrames;
    }
}

}  // namespace

void drawOpeningScene() {
    const PanelEdges edges = centredPanel();
    gGraphics->begin2D(SCREEN_W, SCREEN_H);
    gGraphics->setBlend(BLEND_SRC_ALPHA, BLEND_ONE);
    drawTunnel(edges);
    drawFormSprites(edges);
    drawFrameLines(edges);
    // Blending stays on: the next frame's first layer switches it off.
    gGraphics->end2D();
}
