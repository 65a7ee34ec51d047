// The closing sky, from order 10 to the end: the camera at the centre of the
// sky model, slowly turning and looking a little upwards; the sky drawn once
// opaque and twice as cloud layers at different scales and speeds; the
// overlay's birds; and the lens flare of a sun fixed in the sky. It fades in
// over the end of the music and to black once the music has faded out; three
// seconds after that the demo ends by itself.
#include "demo_state.h"
#include "passes.h"
#include "math/scalar.h"

namespace {

constexpr float ORBIT = 360.0f;
constexpr float LOOK_HEIGHT = 150.0f;
constexpr float CLOUD_DEPTH = -1500.0f;
// Dark enough to count as black, and how long black stays before the end.
constexpr float DARK = 0.01f;
constexpr float DARK_FRAMES_BEFORE_END = 180.0f;

void drawSky(float fade, float angle) {
    Graphics& g = *gGraphics;
    g.begin3D(0.1f, 10000.0f, 60.0f);
    const float theta = angle * DEGREES_TO_RADIANS;
    g.setCameraPosition(0.0f, 0.0f, 0.0f);
    g.cameraLookAt(ORBIT * mathSin(theta), LOOK_HEIGHT, -ORBIT * mathCos(theta));
    g.updateView();
    g.enableTexturing(true);

    g.enableBlend(false);
    gSkyTex->bind();
    g.pushMatrix();
    g.multMatrix(g.getViewMatrix());
    g.translate(0.0f, CLOUD_DEPTH, 0.0f);
    gSkyMesh->draw(Color(fade * 0.5f, fade * 0.5f, fade * 0.5f, 1.0f));
    g.popMatrix();

    g.enableBlend(true);
    gCloudsTex->bind();
    g.setTextureWrap(WRAP_REPEAT);
    g.multMatrix(g.getViewMatrix());
    g.pushMatrix();
    g.translate(0.0f, CLOUD_DEPTH, 0.0f);
    g.rotate(0.0f, 0.8f * angle, 0.0f);
    g.scale(0.9f, 0.9f, 0.9f);
    gSkyMesh->draw(Color(fade, fade, fade, 0.2f * fade));
    g.popMatrix();
    g.pushMatrix();
    g.translate(0.0f, CLOUD_DEPTH, 0.0f);
    g.rotate(0.0f, angle, 0.0f);
    g.scale(0.8f, 0.8f, 0.8f);
    gSkyMesh->draw(Color(fade, fade, 1.2f * fade, 0.2f * fade));
    g.popMatrix();

    g.end3D();
}

// The flare needs the sky camera's matrices as the 3D view leaves them.
void drawSunFlare(float fade) {
    Graphics& g = *gGraphics;
    double projection[16];
    double modelview[16];
    g.begin3D(0.1f, 10000.0f, 60.0f);
    g.setMatrixMode(MATRIX_PROJECTION);
    g.getMatrixDouble(MATRIX_PROJECTION, projection);
    g.setMatrixMode(MATRIX_MODELVIEW);
    g.multMatrix(g.getViewMatrix());
    g.getMatrixDouble(MATRIX_MODELVIEW, modelview);
    g.end3D();

    g.begin2D(SCREEN_W, SCREEN_H);
    g.setBlend(BLEND_ONE, BLEND_ONE);
    const float glow = 0.8f * fade;
    g.drawLensFlare(true, 0, Vector3(0.0f, 0.0f, 10.0f), modelview, projection, Color(glow, glow, glow, glow));
    g.enableBlend(false);
    g.end2D();
}

void endWhenDark() {
    if (!gEnd || gSkyFade > DARK) {
        return;
    }
    if (gDarkFrames >= DARK_FRAMES_BEFORE_END) {
        gSystem->quit();
    }
    gDarkFrames += gFrames;
}

}  // namespace

void advanceClosingScene() {
    gSkyAngle += gFrames / 20.0f;
    gSkyFade = gEnd ? lerp(gSkyFade, 0.0f, gFrames * 0.01f) : lerp(gSkyFade, 1.0f, gFrames * 0.0025f);
    endWhenDark();
}

// Everything is drawn with the frame's starting fade and angle; the scene
// moves on after the last of it.
void drawClosingScene() {
    const float fade = gSkyFade;
    drawSky(fade, gSkyAngle);
    drawOverlayPass();
    drawSunFlare(fade);
    advanceClosingScene();
}
