#include <cmath>

#include "math/color.h"
#include "support/clean_gl_test.h"
#include "support/window_feedback.h"
#include "texture/texture.h"

namespace {

struct Sprite {
    float centreX, centreY;
    float halfSize;
    float angle;  // degrees
    float color[4];
    WindowPolygon corners;
};

constexpr float PI = 3.14159265f;

// The drawing projection spans three screens each way so that no sprite is
// clipped; this maps feedback window coordinates back to drawing coordinates.
constexpr float SPAN = 3.0f;
constexpr float LEFT = -1024.0f;
constexpr float BOTTOM = -768.0f;

class LensFlareTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        for (int i = 0; i < 6; ++i) {
            textures[i] = new Texture(16, 16, false, false);
        }
        gfx().initLensFlare(textures);
        glMatrixMode(GL_PROJECTION);
        glOrtho(LEFT, LEFT + SPAN * W, BOTTOM, BOTTOM + SPAN * H, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    void TearDown() override {
        for (Texture* t : textures) {
            delete t;
        }
        CleanGlTest::TearDown();
    }

    // Identity matrices put a light at the origin at the viewport's centre,
    // (512, 384).
    std::vector<WindowPolygon> draw(bool visible, const Color& color, int slot = 0) {
        static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        return quadsFrom(captureWindowPolygons(
            [&] { gfx().drawLensFlare(visible, slot, Vector3::ZERO, identity, identity, color); }));
    }

    static std::vector<Sprite> sprites(const std::vector<WindowPolygon>& polygons) {
        std::vector<Sprite> out;
        for (const WindowPolygon& p : polygons) {
            EXPECT_EQ(p.size(), 4u);
            if (p.size() != 4)
                continue;
            Sprite s{};
            for (WindowVertex v : p) {
                v.x = LEFT + v.x * SPAN;
                v.y = BOTTOM + v.y * SPAN;
                s.corners.push_back(v);
                s.centreX += v.x / 4;
                s.centreY += v.y / 4;
            }
            const float dx = s.corners[1].x - s.corners[0].x;
            const float dy = s.corners[1].y - s.corners[0].y;
            s.halfSize = std::sqrt(dx * dx + dy * dy) / 2;
            s.angle = std::atan2(dy, dx) * 180 / PI;
            std::copy(p[0].color, p[0].color + 4, s.color);
            out.push_back(s);
        }
        return out;
    }

    Texture* textures[6] = {};
};

struct Expected {
    float halfSize;
    float spin;
    float color[4];
};

// The caller's colour c = (0.4, 0.6, 0.5, 0.8) after each sprite's tint.
const Expected EXPECTED[14] = {
    {256, 1.0f, {0.6f, 0.9f, 0.75f, 0.8f}}, {256, 1.0f, {0.6f, 0.9f, 0.75f, 0.8f}},
    {384, 1.0f, {0.2f, 0.3f, 0.25f, 0.4f}}, {512, 1.0f, {0.2f, 0.3f, 0.25f, 0.4f}},
    {60, 0.8f, {0.4f, 0.54f, 0.05f, 0.8f}}, {80, 0.4f, {0.4f, 0.54f, 0.15f, 0.8f}},
    {20, 1.4f, {0.4f, 0.6f, 0.5f, 0.8f}},   {30, 1.8f, {0.4f, 0.6f, 0.5f, 0.8f}},
    {40, -0.7f, {0.4f, 0.6f, 0.5f, 0.8f}},  {20, -0.6f, {0.4f, 0.6f, 0.5f, 0.8f}},
    {40, 1.3f, {0.0f, 0.0f, 0.3f, 0.32f}},  {40, 1.7f, {0.1f, 0.15f, 0.375f, 0.24f}},
    {50, 1.5f, {0.2f, 0.0f, 0.0f, 0.24f}},  {40, 0.9f, {0.12f, 0.0f, 0.0f, 0.24f}},
};

const Color BASE(0.4f, 0.6f, 0.5f, 0.8f);

float angleDifference(float a, float b) { return std::remainder(a - b, 360.0f); }

TEST_F(LensFlareTest, FourteenSpritesAroundTheLightWithTheirSizesColoursAndTurns) {
    // Turn the sprites far enough apart for their rates to show.
    for (int call = 0; call < 200; ++call) {
        draw(false, BASE);
    }
    const std::vector<Sprite> drawn = sprites(draw(true, BASE));
    ASSERT_EQ(drawn.size(), 14u);
    // The phase is process-wide; the first sprite turns by exactly the phase.
    const float phase = drawn[0].angle;
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE("sprite " + std::to_string(i + 1));
        const Sprite& s = drawn[i];
        const Expected& e = EXPECTED[i];
        EXPECT_NEAR(s.centreX, 512, 0.05f);
        EXPECT_NEAR(s.centreY, 384, 0.05f);
        EXPECT_NEAR(s.halfSize, e.halfSize, 0.05f);
        EXPECT_NEAR(angleDifference(s.angle, e.spin * phase), 0.0f, 0.01f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(s.color[k], e.color[k], 1e-5f) << "colour " << k;
        }
        // Turned back, the corners are (left, top), (right, top), (right,
        // bottom), (left, bottom) with texture coordinates 0 0, 1 0, 1 1, 0 1;
        // "top" is the smaller y, the light's y is not flipped.
        const float c = std::cos(-s.angle * PI / 180), sn = std::sin(-s.angle * PI / 180);
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int v = 0; v < 4; ++v) {
            const float dx = s.corners[v].x - 512, dy = s.corners[v].y - 384;
            EXPECT_NEAR(512 + dx * c - dy * sn, 512 + corner[v][0] * e.halfSize, 0.1f);
            EXPECT_NEAR(384 + dx * sn + dy * c, 384 + corner[v][1] * e.halfSize, 0.1f);
            EXPECT_FLOAT_EQ(s.corners[v].tex[0], tex[v][0]);
            EXPECT_FLOAT_EQ(s.corners[v].tex[1], tex[v][1]);
        }
    }
    // The last sprite is the second flare picture.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), textures[1]->getId());
}

TEST_F(LensFlareTest, HiddenCallsDrawNothingButKeepTheSpritesTurning) {
    const std::vector<Sprite> before = sprites(draw(true, BASE));
    ASSERT_EQ(before.size(), 14u);
    for (int call = 0; call < 19; ++call) {
        EXPECT_TRUE(draw(false, BASE).empty());
    }
    // Twenty calls later: 20 x 0.05 = 1 degree of phase.
    const std::vector<Sprite> after = sprites(draw(true, BASE));
    ASSERT_EQ(after.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_NEAR(angleDifference(after[i].angle, before[i].angle), EXPECTED[i].spin, 0.002f) << "sprite " << i + 1;
    }
}

TEST_F(LensFlareTest, ASlotOutsideTheFiveDrawsLikeAnyOther) {
    // The slot only names the caller's flare; one past the records must not
    // reach memory beyond them, and the sprites are those of slot 0.
    for (int slot : {-1, 5, 1000}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(draw(false, BASE, slot).empty());
        const std::vector<Sprite> reference = sprites(draw(true, BASE, 0));
        const std::vector<Sprite> drawn = sprites(draw(true, BASE, slot));
        ASSERT_EQ(drawn.size(), reference.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].halfSize, reference[i].halfSize, 0.05f);
            EXPECT_NEAR(angleDifference(drawn[i].angle, reference[i].angle), EXPECTED[i].spin * 0.05f, 0.002f);
        }
    }
}

TEST_F(LensFlareTest, ShowsInTheTopLeft2DModeWithBackFacesCulled) {
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gfx().begin2D(W, H);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const auto polygons =
        captureWindowPolygons([&] { gfx().drawLensFlare(true, 0, Vector3::ZERO, identity, identity, BASE); });
    EXPECT_FALSE(polygons.empty());
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    gfx().end2D();
}

TEST_F(LensFlareTest, WithoutTexturesNothingIsDrawn) {
    const Texture* const none[6] = {};
    gfx().initLensFlare(none);
    EXPECT_TRUE(draw(true, BASE).empty());
}

}  // namespace
