// The 3D scenes: the cube with its coins, the room and the closing sky.
#include <GL/gl.h>

#include <cmath>

#include "demo_world.h"
#include "passes.h"
#include "timeline.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// Bounding box of lit pixels in top-down coordinates, inclusive on both sides; left and top start
// beyond any screen coordinate and right at -1, so a box that met no lit pixel reports empty.
struct Box {
    int left = W_MAX, top = W_MAX, right = -1, bottom = -1;
    static constexpr int W_MAX = 1 << 20;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
};

// Scans every pixel of a top-down RGBA buffer of w by h and grows the box around each whose red,
// green and blue sum above zero; alpha is ignored, so black with full alpha stays unlit. A single
// lit pixel at (3, 5) gives left = right = 3 and width 1.
Box litBox(const Pixels& p, int w, int h) {
    Box b;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = &p[4 * (y * w + x)];
            if (px[0] + px[1] + px[2] > 0) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

// Renders the long runs in a small corner of the screen: the scenes are the
// same, only cheaper to fill.
class SmallView {
public:
    // Draws into a 128 x 96 corner at the bottom-left for the object's life and restores the full
    // 1024 x 768 viewport when the scope ends, even after a failed assertion.
    SmallView() { glViewport(0, 0, 128, 96); }
    ~SmallView() { glViewport(0, 0, 1024, 768); }
};

// A coin's centre in the container's own frame: the inverse of the turn the
// container was given, which is a pure rotation.
Vector3 inContainer(const Vector3& p, const Matrix4& turn) {
    Vector3 local;
    for (int axis = 0; axis < 3; ++axis) {
        // Dots p with row `axis` of turn, that is, multiplies by the transpose, which undoes a
        // rotation without a general inverse.
        local[axis] = p.x * turn[axis][0] + p.y * turn[axis][1] + p.z * turn[axis][2];
    }
    return local;
}

using CubePass = DemoTest;

// At order 2 the pass must leave the black screen untouched; from order 3 each added layer must
// widen the lit box by more than 10 pixels over the last, the first by more than 10 over nothing.
TEST_F(CubePass, OffBeforeOrderThreeThenTheOuterShellAndEachInnerShellLargerStill) {
    // The shells show whatever the panel holds: a white one shows them all.
    const SolidTexture white(256, 256, 255);
    const Substitute<Texture*> panel(gPanelTex, white.get());
    gFrames = 0.0f;
    gCubeAlpha = 0.8f;
    gOrder = 2;
    paint(0.0f, 0.0f, 0.0f, 0.0f);
    drawCubePass();
    EXPECT_TRUE(litBox(readTopDown(0, 0, W, H), W, H).empty()) << "layers -1 draw nothing";

    int previous = 0;
    for (int layers = 0; layers <= 2; ++layers) {
        gOrder = 3;
        gCubeLayers = layers;
        paint(0.0f, 0.0f, 0.0f, 0.0f);
        drawCubePass();
        const Box b = litBox(readTopDown(0, 0, W, H), W, H);
        ASSERT_FALSE(b.empty()) << layers << " layers";
        EXPECT_GT(b.width(), previous + 10) << layers << " layers";
        previous = b.width();
    }
}

// With gFrames at 0 the angle, alpha and position must stay as SetUp's reset left them, while a
// coin given an upward speed of 1 must still rise, so the physics step does not scale with elapsed
// frames.
TEST_F(CubePass, WithoutElapsedFramesNothingMovesButThePhysicsStillSteps) {
    gOrder = 4;
    gCubeLayers = 1;
    gFrames = 0.0f;
    gCubeAngle = 30.0f;
    gDollarBody1->setVelocity(Vector3(0.0f, 1.0f, 0.0f));
    const Vector3 coin = gDollarBody1->getPosition();
    drawCubePass();
    EXPECT_EQ(gCubeAngle, 30.0f);
    EXPECT_EQ(gCubeAlpha, 0.5f);
    EXPECT_EQ(gCubePos, Vector3(0.0f, 0.0f, -7.0f));
    EXPECT_GT(gDollarBody1->getPosition().y, coin.y) << "the coin did not move";
}

// The launch direction (0.3, 0.1, 0.4) has length sqrt(0.26), about 0.51, so the expected velocity
// is its unit vector spread over 60 frames, x about 0.0098 a frame; the cube starts at the room's
// depth. The second call, with a new depth and alpha, must change neither, so the launch happens
// once.
TEST_F(CubePass, LaunchesOnceAtOrderSevenIntoTheRoom) {
    gOrder = 7;
    gCubeLayers = 3;
    gFrames = 0.0f;
    gRoomDepth = -25.0f;
    gCubeAlpha = 0.8f;
    drawCubePass();
    EXPECT_TRUE(gCubeLaunched);
    const Vector3 expected = Vector3(0.3f, 0.1f, 0.4f) / std::sqrt(0.26f) / 60.0f;
    EXPECT_NEAR(gCubeVelocity.x, expected.x, 1e-6f);
    EXPECT_NEAR(gCubeVelocity.y, expected.y, 1e-6f);
    EXPECT_NEAR(gCubeVelocity.z, expected.z, 1e-6f);
    EXPECT_EQ(gCubePos, Vector3(0.0f, 4.113f, -25.0f));
    EXPECT_EQ(gCubeAlpha, 0.0f) << "hidden, to fade in again in the room";

    gRoomDepth = -20.0f;
    gCubeAlpha = 0.3f;
    drawCubePass();
    EXPECT_EQ(gCubePos.z, -25.0f);
    EXPECT_EQ(gCubeAlpha, 0.3f);
}

// The coins rattle in the turning container for the whole of orders 3 to 9
// at 60 frames per second (15.36 s an order, twice per frame at order 7, as
// the room and the off-screen pass both run it), and never leave it.
TEST_F(CubePass, CoinsStayInsideTheTurningContainerThroughOrdersThreeToNine) {
    const SmallView small;
    // Half the mesh's size: a coin is inside while each local coordinate lies within plus or minus
    // these half extents.
    const Vector3 inside = gFacesMesh->getSize() * 0.5f;
    int frame = 0;
    int escapes = 0;
    world().frame = [&] {
        gFrames = gSystem->getElapsedFrames();
        // 922 frames is 15.36 s at 60 fps rounded up, so frames 0 to 921 are order 3 and the last
        // frame, 6453, is order 9.
        gOrder = 3 + static_cast<std::uint32_t>(frame / 922);
        advanceTimeline();
        // Order 7 meets both conditions, so its pass runs twice.
        if (gOrder <= 7) {
            drawCubePass();
        }
        if (gOrder > 6) {
            drawCubePass();
        }
        Matrix4 turn;
        // Rebuilds the container's turn with the same rotate call on a fresh identity, between
        // push and pop so the matrix stack is left as it was.
        gGraphics->pushMatrix();
        gGraphics->loadIdentity();
        gGraphics->rotate(gCubeAngle, gCubeAngle, -gCubeAngle);
        gGraphics->getMatrix(MATRIX_MODELVIEW, &turn.m[0][0]);
        gGraphics->popMatrix();
        for (const Body* coin : {gDollarBody1, gDollarBody2, gDollarBody3}) {
            const Vector3 local = inContainer(coin->getPosition(), turn);
            if (std::fabs(local.x) > inside.x || std::fabs(local.y) > inside.y || std::fabs(local.z) > inside.z) {
                // Every escape is counted, but only the first three are reported, so a coin that
                // leaves once does not flood the log.
                if (++escapes <= 3) {
                    ADD_FAILURE() << "frame " << frame << ": a coin at " << local.x << ", " << local.y << ", "
                                  << local.z << " in the container";
                }
            }
        }
    };
    gStage = 0;
    for (frame = 0; frame < 7 * 922; ++frame) {
        // Ticks of 16, 17 and 17 ms add to 50 ms every three frames: 60 frames per second on
        // average.
        world().tick(frame % 3 == 0 ? 16 : 17);
    }
    EXPECT_EQ(escapes, 0);
}

using Room = DemoTest;

// For each of the six shots at 250 frames in, the eye must sit at the shot's halfway point, the
// camera 30 units behind it in z, and the view must face the target to within acos(0.9999), about
// 0.8 degrees.
TEST_F(Room, EachShotGlidesFromItsStartTowardsItsEndAndLooksAtTheRoomOrTheCube) {
    for (int shot = 0; shot < 6; ++shot) {
        resetDemoState();
        // Shot 5 is taken at order 7, when the camera looks at the cube rather than the room.
        gOrder = shot == 5 ? 7 : 3;
        gShot = shot;
        gFrames = 250.0f;  // half way in one step
        gRow = 5;
        drawRoomScene();
        const Vector3 halfway[6] = {{-5, 10, 22.5f},   {-2.5f, 5, 7.5f},   {10, 7.5f, -7.5f},
                                    {-7.5f, 2.5f, 10}, {22.5f, 17.5f, -5}, {-25, 5, 40}};
        EXPECT_NEAR(gEye.x, halfway[shot].x, 1e-4f) << "shot " << shot;
        EXPECT_NEAR(gEye.y, halfway[shot].y, 1e-4f) << "shot " << shot;
        EXPECT_NEAR(gEye.z, halfway[shot].z, 1e-4f) << "shot " << shot;
        const Vector3 camera = gGraphics->getCameraPosition();
        EXPECT_NEAR(camera.z, gEye.z - 30.0f, 1e-4f) << "the room sits 30 units deep";
        // Up to order 6 the room's centre, from order 7 the cube where it was.
        const Vector3 target = shot == 5 ? Vector3(0.0f, 0.0f, -7.0f) : Vector3(0.0f, 2.0f, -30.0f);
        const Vector3 forward = gGraphics->getCameraForward();
        const Vector3 toTarget = (target - camera).normalizedCopy();
        EXPECT_GT(forward.x * toTarget.x + forward.y * toTarget.y + forward.z * toTarget.z, 0.9999f) << "shot " << shot;
    }
}

// One frame each: at orders 2 and 7 the fade moves 0.0025 of the way from its value to 1 and the
// depth 0.0001 of the way to 0 (0.5 becomes 0.50125, -10 becomes -9.999); at order 8 the fade
// drops by 0.05 and the depth sinks by 0.09, to -10.09.
TEST_F(Room, FadesInFromBlackAtOrderTwoAndSinksAndFadesOutFromOrderEight) {
    struct Case {
        std::uint32_t order;
        float fade, depth;
        float fadeAfter, depthAfter;
    };
    const Case cases[] = {
        {2, 0.0f, -30.0f, 0.0025f, -30.0f + 30.0f * 0.0001f},
        {7, 0.5f, -10.0f, 0.5f + 0.5f * 0.0025f, -10.0f + 10.0f * 0.0001f},
        {8, 1.0f, -10.0f, 0.95f, -10.0f - 90.0f * 0.001f},
    };
    gFrames = 1.0f;
    gRow = 5;
    for (const Case& c : cases) {
        gOrder = c.order;
        gRoomFade = c.fade;
        gRoomDepth = c.depth;
        drawRoomScene();
        EXPECT_FLOAT_EQ(gRoomFade, c.fadeAfter) << "order " << c.order;
        EXPECT_NEAR(gRoomDepth, c.depthAfter, 1e-5f) << "order " << c.order;
    }
}

// 40 steps of 0.025 from 1 leave a float residue of the order of 1e-8: the
// flash is gone after 40 frames, and reset to exactly 0 in the next.
TEST_F(Room, FlashFiresOncePerOrderAndFadesInFortyFrames) {
    gFrames = 1.0f;
    gOrder = 3;
    struct Step {
        std::uint32_t row;
        bool fires;
    };
    // The flash fires on the first row 0, not on a repeated row 0 nor one after row 2; per this
    // table it fires again only at the row 0 that follows row 1.
    const Step steps[] = {{0, true}, {0, false}, {2, false}, {0, false}, {1, false}, {0, true}};
    for (const Step& s : steps) {
        gRow = s.row;
        // Cleared before each call so only a flash fired by this call shows.
        gFlash = 0.0f;
        drawRoomScene();
        EXPECT_EQ(gFlash > 0.0f, s.fires) << "row " << s.row;
    }
    gFlash = 0.0f;
    gFlashArmed = true;
    gRow = 0;
    // Frame 1 fires and fades in the same call, leaving 0.975; the row is then 2 so nothing fires
    // again, and each call takes off 0.025 more.
    for (int frame = 1; frame <= 41; ++frame) {
        drawRoomScene();
        gRow = 2;
        if (frame < 40) {
            EXPECT_NEAR(gFlash, 1.0f - 0.025f * static_cast<float>(frame), 1e-5f) << "frame " << frame;
        } else {
            EXPECT_LT(gFlash, 1e-6f) << "frame " << frame;
        }
    }
    EXPECT_EQ(gFlash, 0.0f);
}

// Twelve ticks of 250 ms: gChannel must be the whole seconds elapsed, 0 after 750 ms and 1 after
// 1000 ms.
TEST_F(Room, ChannelCountsSeconds) {
    world().frame = [] {
        gFrames = gSystem->getElapsedFrames();
        gOrder = 3;
        gRow = 5;
        drawRoomScene();
    };
    const SmallView small;
    for (int tick = 1; tick <= 12; ++tick) {
        world().tick(250);
        EXPECT_EQ(gChannel, tick / 4) << "after " << tick * 250 << " ms";
    }
}

using Sky = DemoTest;

TEST_F(Sky, FirstFrameIsBlackWithADarkFlare) {
    // Opaque magenta first, so a black screen afterwards shows the closing scene's first frame
    // left no colour on any pixel.
    paint(1.0f, 0.0f, 1.0f, 1.0f);
    gOrder = 10;
    gFrames = 1.0f;
    drawClosingScene();
    EXPECT_TRUE(litBox(readTopDown(0, 0, W, H), W, H).empty());
}

// gFrames is forced to 1, so the fade advances one step per frame: the sky must reach a fade of
// 0.01 or less at about frame 460, and the run must end 180 frames, three seconds at 60 fps,
// later.
TEST_F(Sky, FadesToBlackAfterTheMusicAndEndsTheRunThreeSecondsLater) {
    const SmallView small;
    gOrder = 12;
    gSkyFade = 1.0f;
    gEnd = true;
    int frames = 0;
    int darkAt = 0;
    world().frame = [&] {
        gFrames = 1.0f;
        ++frames;
        drawClosingScene();
        if (darkAt == 0 && gSkyFade <= 0.01f) {
            darkAt = frames;
        }
        // Quits a run that passes 2000 frames, so the test fails instead of hanging.
        if (frames > 2000) {
            ADD_FAILURE() << "the run does not end";
            gSystem->quit();
        }
    };
    gSystem->run();
    EXPECT_NEAR(darkAt, 460, 2);
    EXPECT_EQ(frames - darkAt, 180);
}

}  // namespace
