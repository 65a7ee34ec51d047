// The readout panel: the eye picture under a 16 x 16 grid of random
// hexadecimal digits, composed in the top-left corner of the back buffer every
// 11 steps of 1/60 s (every 11th frame at 60 fps) and kept in gPanelTex (and
// once, at the start, in gSnapshotTex).
#include "demo_state.h"
#include "passes.h"

namespace {

constexpr int PANEL_SIZE = 256;
constexpr int REFRESH_PERIOD = 11;  // steps of 1/60 s from one refresh to the next

// Counts the frame's steps down; at zero or below the panel is due, and the
// steps overshot count towards the next refresh (a stall that owes several
// refreshes makes one).
bool refreshDue() {
    gPanelCountdown -= gTicks;
    if (gPanelCountdown > 0) {
        return false;
    }
    gPanelCountdown = gPanelCountdown % REFRESH_PERIOD + REFRESH_PERIOD;
    return true;
}

}  // namespace

void drawPanelPass() {
    if (!refreshDue()) {
        return;
    }
    Graphics& g = *gGraphics;
    g.begin2D(SCREEN_W, SCREEN_H);
    g.enableBlend(false);
    g.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    gEyeTex->bind();
    g.beginQuads();
    gEyeTex->draw(0, 0, PANEL_SIZE, PANEL_SIZE);
    g.end();

    g.enableTexturing(false);
    if (gOrder > 4) {
        g.setColor(gWhite);
        g.rectOutline(0, 0, PANEL_SIZE - 1, PANEL_SIZE - 1);
        g.rectOutline(1, 1, PANEL_SIZE - 2, PANEL_SIZE - 2);
    }
    g.enableBlend(true);
    for (int y = 10; y <= 265; y += 16) {
        for (int x = 4; x <= 259; x += 16) {
            gGlyph = gHexDigits[gSystem->randomInt(16)];
            gSmallFont->render(x, y, gGlyph == "B" ? gWhite : gGreen, gGlyph);
        }
    }
    g.enableBlend(false);
    g.enableTexturing(true);
    g.end2D();

    g.copyScreenToTexture(0, 0, PANEL_SIZE, PANEL_SIZE, gPanelTex);
    if (gOrder == 0 && gSnapshotPending) {
        g.copyScreenToTexture(0, 0, PANEL_SIZE, PANEL_SIZE, gSnapshotTex);
        gSnapshotPending = false;
    }
}
