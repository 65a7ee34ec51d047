// The lens flare: concentric textured sprites around a light's screen position,
// each turning at its own rate, drawn additively by the caller's blend state.
#include "graphics/graphics.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "math/color.h"
#include "texture/texture.h"

namespace {

enum FlareSlot { FLARE1 = 0, FLARE2 = 1, STREAKS = 2, HALO = 3, RAYS = 4, SUN = 5, FLARE_SLOTS = 6 };

struct FlareSprite {
    int slot;
    float halfSize;  // pixels
    float spin;      // degrees of turn per degree of phase
    bool setsColor;  // otherwise the previous sprite's colour stays
    float tint[4];   // multiplies the caller's colour component-wise
};

// The sun glow is drawn twice; the rays picture is kept but never drawn.
constexpr FlareSprite SPRITES[] = {
    {SUN, 256, 1.0f, true, {1.5f, 1.5f, 1.5f, 1.0f}},
    {SUN, 256, 1.0f, false, {}},
    {STREAKS, 384, 1.0f, true, {0.5f, 0.5f, 0.5f, 0.5f}},
    {STREAKS, 512, 1.0f, false, {}},
    {FLARE1, 60, 0.8f, true, {1.0f, 0.9f, 0.1f, 1.0f}},
    {FLARE1, 80, 0.4f, true, {1.0f, 0.9f, 0.3f, 1.0f}},
    {HALO, 20, 1.4f, true, {1.0f, 1.0f, 1.0f, 1.0f}},
    {HALO, 30, 1.8f, true, {1.0f, 1.0f, 1.0f, 1.0f}},
    {HALO, 40, -0.7f, false, {}},
    {HALO, 20, -0.6f, false, {}},
    {FLARE1, 40, 1.3f, true, {0.0f, 0.0f, 0.6f, 0.4f}},
    {HALO, 40, 1.7f, true, {0.25f, 0.25f, 0.75f, 0.3f}},
    {FLARE1, 50, 1.5f, true, {0.5f, 0.0f, 0.0f, 0.3f}},
    {FLARE2, 40, 0.9f, true, {0.3f, 0.0f, 0.0f, 0.3f}},
};

constexpr float PHASE_STEP = 0.05f;

// One flare per process, like the window it is drawn in.
struct LensFlare {
    const Texture* textures[FLARE_SLOTS] = {};
    float phase = 0.0f;  // degrees; never reset, so the turning carries across scenes
};

LensFlare flare;

}  // namespace

void Graphics::initLensFlare(const Texture* const textures[6]) {
    for (int i = 0; i < FLARE_SLOTS; ++i) {
        flare.textures[i] = textures[i];
    }
}

void Graphics::drawLensFlare(bool visible, int /*slot*/, const Vector3& lightPosition, const double modelview[16],
                             const double projection[16], const Color& color) {
    flare.phase += PHASE_STEP;
    if (!visible) {
        return;
    }

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0.0;
    GLdouble wy = 0.0;
    GLdouble wz = 0.0;
    gluProject(lightPosition.x, lightPosition.y, lightPosition.z, modelview, projection, viewport, &wx, &wy, &wz);
    const float cx = static_cast<float>(wx);
    const float cy = static_cast<float>(wy);

    // The sprites wind clockwise on screen in the top-left 2D mode, so with
    // back faces culled (the module's initial state) none would show.
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    glDisable(GL_CULL_FACE);
    for (const FlareSprite& sprite : SPRITES) {
        if (sprite.setsColor) {
            setColor(color.r * sprite.tint[0], color.g * sprite.tint[1], color.b * sprite.tint[2],
                     color.a * sprite.tint[3]);
        }
        // Before initLensFlare there is nothing to draw, and no texture to bind.
        const Texture* texture = flare.textures[sprite.slot];
        if (!texture) {
            continue;
        }
        const float s = sprite.halfSize;
        drawRotatedSprite(*texture, cx, cy, cx - s, cy - s, cx + s, cy + s, sprite.spin * flare.phase);
    }
    if (culling) {
        glEnable(GL_CULL_FACE);
    }
}

void Graphics::drawRotatedSprite(const Texture& texture, float x, float y, float left, float top, float right,
                                 float bottom, float angle) {
    texture.bind();
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glTranslatef(-x, -y, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, bottom);
    glEnd();
    glPopMatrix();
}
