// The camera needs no OpenGL context: a default Graphics touches nothing, and
// the cursor is scripted through the OS layer.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics.h"
#include "platform/platform_sdl.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;

// A point through the view matrix as OpenGL reads it: four columns.
Vector3 toEye(const Graphics& g, const Vector3& p) {
    const float* m = g.getViewMatrixData();
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

bool sameView(const Graphics& a, const Graphics& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.getViewMatrixData()[i] != b.getViewMatrixData()[i])
            return false;
    }
    return true;
}

TEST(CameraTest, PlacedCameraMapsWorldPointsIntoEyeSpace) {
    Graphics g;
    g.placeCamera(Vector3(0, 0, 10), Vector3::ZERO);
    g.updateView();
    const struct {
        Vector3 world;
        Vector3 eye;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -10}},
        {{1, 0, 0}, {1, 0, -10}},
        {{0, 1, 0}, {0, 1, -10}},
        {{0, 0, 10}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        expectNear(toEye(g, c.world), c.eye);
    }
    // The translation sits where glMultMatrixf takes it from.
    EXPECT_NEAR(g.getViewMatrix()[3][2], -10.0f, 1e-5f);
}

TEST(CameraTest, AimingAlongAnyDirectionPointsTheForwardAxisThere) {
    for (bool fixedUp : {true, false}) {
        Graphics g;
        g.setFixedUp(fixedUp);
        g.setCameraPosition(1, 2, 3);
        // Straight behind the starting view, ordinary aims, then straight down
        // the up axis, where no right axis can be built from it.
        for (const Vector3 target : {Vector3(1, 2, 9), Vector3(4, 2, -1), Vector3(-5, 0, 3), Vector3(1, -1, 3)}) {
            SCOPED_TRACE(fixedUp ? "fixed up" : "free up");
            g.cameraLookAt(target);
            expectNear(g.getCameraForward(), (target - Vector3(1, 2, 3)).normalizedCopy());
        }
    }
}

TEST(CameraTest, AViewOnlyChangesInUpdateViewAndNotForItsOwnPosition) {
    Graphics g;
    Graphics reference;
    g.placeCamera(1, 2, 3, 0, 0, 0);
    g.updateView();
    reference.placeCamera(1, 2, 3, 0, 0, 0);
    reference.updateView();

    g.cameraLookAt(1, 2, 3);
    g.updateView();
    EXPECT_TRUE(sameView(g, reference));

    g.cameraLookAt(5, 5, 5);
    g.setCameraPosition(9, 9, 9);
    EXPECT_TRUE(sameView(g, reference));
}

TEST(CameraTest, TurnsAccumulateAndOnlyTurnCameraWraps) {
    Graphics g;
    g.turnCamera(0, 7, 0);
    EXPECT_FLOAT_EQ(g.getYaw(), 7 - TWO_PI);
    g.turnCamera(-7, 0, 0);
    EXPECT_FLOAT_EQ(g.getPitch(), -7 + TWO_PI);
    g.turnCamera(0, 0, TWO_PI);
    EXPECT_FLOAT_EQ(g.getRoll(), 0.0f);

    Graphics h;
    h.pitchCamera(7);
    h.rollCamera(-7);
    EXPECT_FLOAT_EQ(h.getPitch(), 7.0f);
    EXPECT_FLOAT_EQ(h.getRoll(), -7.0f);
}

TEST(CameraTest, TurnCameraYawsBeforeItPitches) {
    // With a free up axis the order shows: yaw then pitch tilts the turned
    // view up; pitch then yaw would swing it round the tilted axis instead.
    Graphics g;
    g.setFixedUp(false);
    g.turnCamera(0.3f, HALF_PI, 0);
    expectNear(g.getCameraForward(), Vector3(-std::cos(0.3f), std::sin(0.3f), 0));

    // A positive yaw turns left about the fixed up axis.
    Graphics h;
    h.turnCamera(0, HALF_PI, 0);
    expectNear(h.getCameraForward(), Vector3(-1, 0, 0));
}

// The real OS layer with the cursor replaced by a script.
class ScriptedCursor : public platform::SdlOs {
public:
    int x = 0, y = 0;
    int setX = -1, setY = -1;
    void cursorPos(int& outX, int& outY) override {
        outX = x;
        outY = y;
    }
    void setCursorPos(int newX, int newY) override {
        setX = newX;
        setY = newY;
    }
};

class MouseLookTest : public ::testing::Test {
protected:
    void SetUp() override { platform::install(&cursor); }
    void TearDown() override { platform::install(nullptr); }
    ScriptedCursor cursor;
};

TEST_F(MouseLookTest, CursorTravelTurnsTheViewAndTheCursorIsRecentred) {
    Graphics g;  // width and height 0: the centre is the screen origin
    g.setMouseSpeed(0.001f);
    cursor.x = 100;
    cursor.y = 0;
    g.mouseLook(0);
    EXPECT_EQ(cursor.setX, 0);
    EXPECT_EQ(cursor.setY, 0);
    EXPECT_FLOAT_EQ(g.getYaw(), -0.1f);
    const Vector3 forward = g.getCameraForward();
    EXPECT_GT(forward.x, 0.09f);  // moving right looks right

    cursor.x = 0;
    cursor.y = 200;
    g.mouseLook(0);
    EXPECT_FLOAT_EQ(g.getPitch(), -0.2f);
    EXPECT_LT(g.getCameraForward().y, -0.19f);  // moving down looks down
}

TEST_F(MouseLookTest, ThePitchLimitStopsTheWholeTurn) {
    Graphics g;
    g.setMouseSpeed(0.001f);
    // Far down and to the side: past the limit whatever came before, so the
    // mouse pitch is pinned at -pi/3 and nothing turns, not even the yaw.
    cursor.x = 300;
    cursor.y = 5000;
    g.mouseLook(1);
    EXPECT_EQ(g.getYaw(), 0.0f);
    EXPECT_EQ(g.getPitch(), 0.0f);
    expectNear(g.getCameraForward(), Vector3(0, 0, -1), 0.0f);
    EXPECT_EQ(cursor.setX, 0);

    // From the pinned -pi/3, half a radian up stays inside and turns.
    cursor.x = 0;
    cursor.y = -500;
    g.mouseLook(1);
    EXPECT_FLOAT_EQ(g.getPitch(), 0.5f);

    // Back past the limit from the other side of it: refused again.
    cursor.y = 1000;
    g.mouseLook(1);
    EXPECT_FLOAT_EQ(g.getPitch(), 0.5f);

    // Without the limit the same move turns.
    g.mouseLook(0);
    EXPECT_FLOAT_EQ(g.getPitch(), -0.5f);
}

}  // namespace
