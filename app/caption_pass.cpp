// The caption strip: the current stage's caption rendered once, when the stage
// changes, into a 1024 x 64 black strip at the top of the back buffer and kept
// in gCaptionTex, which the overlay shows torn near the bottom of the screen.
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

constexpr int STRIP_HEIGHT = 64;
constexpr int BASELINE_BELOW_MIDDLE = 18;
constexpr unsigned char BORDER_BEHIND = 1;

}  // namespace

void drawCaptionPass() {
    if (gStage == gShownStage) {
        return;
    }
    Graphics& g = *gGraphics;
    g.begin2D(SCREEN_W, SCREEN_H);
    g.enableBlend(false);
    g.enableTexturing(false);
    g.setColor(0.0f, 0.0f, 0.0f, 0.0f);
    g.fillRect(0, 0, SCREEN_W, STRIP_HEIGHT);

    const std::string& caption = gCaptions[gStage];
    const float width = gBigFont->advance(caption);
    const int x = truncateToInt(static_cast<float>(SCREEN_W) - width) / 2;
    const int y = truncateToInt(gBigFont->getSize() * 0.5f) + BASELINE_BELOW_MIDDLE;
    // The last caption, over the sky, turns bluish.
    const Color text(0.4f, 0.4f, gOrder > 9 ? 0.8f : 0.4f, 1.0f);
    const Color border(0.9f, 0.9f, 0.9f, 1.0f);
    gBigFont->renderBordered(x, y, BORDER_BEHIND, text, border, caption);

    g.enableTexturing(true);
    g.end2D();
    g.copyScreenToTexture(0, 0, SCREEN_W, STRIP_HEIGHT, gCaptionTex);
    gShownStage = gStage;
}
