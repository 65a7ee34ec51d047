// The camera: a position and an orientation that maps the camera's own axes
// (looking along -z, +y up, +x right) into the world, turned by aiming, by
// explicit turns and by mouse movement, and turned into a view matrix on demand.
#include "graphics/graphics.h"

#include "math/matrix3.h"
#include "math/scalar.h"
#include "platform/platform.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float PITCH_LIMIT = 1.0471976f;  // pi / 3

// Mouse pitch so far, for the pitch limit of mouseLook; module-wide because the
// limit applies to the one view however many times the caller aims it.
float mousePitch = 0.0f;

float wrapAngle(float angle) {
    if (angle >= TWO_PI) {
        angle -= TWO_PI;
    }
    if (angle <= -TWO_PI) {
        angle += TWO_PI;
    }
    return angle;
}

}  // namespace

void Graphics::setCameraPosition(float x, float y, float z) { position = Vector3(x, y, z); }

void Graphics::setCameraPosition(const Vector3& p) { position = p; }

Vector3 Graphics::getCameraPosition() const { return position; }

void Graphics::cameraLookAt(float x, float y, float z) { cameraLookAlong(Vector3(x, y, z) - position); }

void Graphics::cameraLookAt(const Vector3& target) { cameraLookAlong(target - position); }

void Graphics::placeCamera(float px, float py, float pz, float tx, float ty, float tz) {
    setCameraPosition(px, py, pz);
    cameraLookAt(tx, ty, tz);
}

void Graphics::placeCamera(const Vector3& cameraPosition, const Vector3& target) {
    setCameraPosition(cameraPosition);
    cameraLookAt(target);
}

void Graphics::cameraLookAlong(const Vector3& direction) {
    if (direction == Vector3::ZERO) {
        return;
    }
    Vector3 back = -direction;
    back.normalize();

    Vector3 right = upAxis.cross(back);
    // Straight along the up axis there is no right axis to build from; the
    // shortest turn below still gives a proper rotation there.
    if (fixedUp && !right.isNearZero()) {
        right.normalize();
        Vector3 up = back.cross(right);
        up.normalize();
        orientation.fromAxes(right, up, back);
        return;
    }

    Vector3 axes[3];
    orientation.toAxes(axes);
    Quaternion turn;
    // Turning onto the exact opposite has no unique shortest arc; a half turn
    // about the current up axis keeps the camera upright.
    if ((axes[2] + back).lengthSquared() < 0.00005f) {
        turn.fromAngleAxis(PI, axes[1]);
    } else {
        turn = axes[2].rotationTo(back);
    }
    orientation = turn * orientation;
}

void Graphics::rotateCamera(const Vector3& axis, float angle) {
    Quaternion turn;
    turn.fromAngleAxis(angle, axis);
    orientation = turn * orientation;
}

void Graphics::turnCamera(float pitchAngle, float yawAngle, float rollAngle) {
    if (yawAngle != 0.0f) {
        rotateCamera(fixedUp ? upAxis : orientation * Vector3::AXIS_Y, yawAngle);
        yaw += yawAngle;
    }
    if (pitchAngle != 0.0f) {
        rotateCamera(orientation * Vector3::AXIS_X, pitchAngle);
        pitch += pitchAngle;
    }
    if (rollAngle != 0.0f) {
        rotateCamera(orientation * Vector3::AXIS_Z, rollAngle);
        roll += rollAngle;
    }
    yaw = wrapAngle(yaw);
    pitch = wrapAngle(pitch);
    roll = wrapAngle(roll);
}

void Graphics::pitchCamera(float angle) {
    rotateCamera(orientation * Vector3::AXIS_X, angle);
    pitch += angle;
}

void Graphics::rollCamera(float angle) {
    rotateCamera(orientation * Vector3::AXIS_Z, angle);
    roll += angle;
}

void Graphics::mouseLook(unsigned char limitPitch) {
    // The centre assumes the client area starts at the screen origin, as it
    // does full screen or for a window in the top-left corner.
    const int centreX = static_cast<int>(width / 2);
    const int centreY = static_cast<int>(height / 2);
    int cursorX = 0;
    int cursorY = 0;
    platform::Os& os = platform::os();
    os.cursorPos(cursorX, cursorY);
    const float dx = mouseSpeed * static_cast<float>(cursorX - centreX);
    const float dy = mouseSpeed * static_cast<float>(cursorY - centreY);
    os.setCursorPos(centreX, centreY);

    mousePitch -= dy;
    if (limitPitch == 1) {
        if (mousePitch > PITCH_LIMIT) {
            mousePitch = PITCH_LIMIT;
            return;
        }
        if (mousePitch < -PITCH_LIMIT) {
            mousePitch = -PITCH_LIMIT;
            return;
        }
    }
    turnCamera(-dy, -dx, 0.0f);
}

Vector3 Graphics::getCameraForward() const { return orientation * Vector3::NEG_AXIS_Z; }

void Graphics::updateView() {
    Matrix3 rotation;
    orientation.toRotationMatrix(rotation);
    const Matrix3 inverse = rotation.transpose();
    const Vector3 translation = -inverse * position;
    Matrix4 view = Matrix4::IDENTITY;
    view = inverse;
    for (int r = 0; r < 3; ++r) {
        view[r][3] = translation[r];
    }
    // OpenGL reads the sixteen floats as columns.
    viewMatrix = view.transpose();
}

Matrix4 Graphics::getViewMatrix() const { return viewMatrix; }

const float* Graphics::getViewMatrixData() const { return &viewMatrix[0][0]; }
