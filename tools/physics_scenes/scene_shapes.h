// Triangle arrays laid out as a Mesh keeps them (9 floats per face), for the
// demo's two physics models: a coin and the cube that holds the coins.
#pragma once

#include <cmath>
#include <vector>

#include "math/matrix3.h"
#include "math/matrix4.h"
#include "math/vector3.h"

namespace scenes {

// Like the demo's dollar: 0.4 across, 0.06 thick, lying in the xy plane of
// its file (the bodies turn it with zAxis (0, -1, 0)).
constexpr float COIN_RADIUS = 0.2f;
constexpr float COIN_THICKNESS = 0.06f;
constexpr float CONTAINER_HALF_SIZE = 1.0f;

inline void addFace(std::vector<float>& faces, const Vector3& a, const Vector3& b, const Vector3& c) {
    for (const Vector3& p : {a, b, c}) {
        faces.insert(faces.end(), {p.x, p.y, p.z});
    }
}

inline std::vector<float> coinFaces(int segments = 32) {
    std::vector<float> faces;
    const float h = COIN_THICKNESS / 2;
    const Vector3 top(0, 0, h), bottom(0, 0, -h);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * float(M_PI) * i / segments;
        float a1 = 2 * float(M_PI) * (i + 1) / segments;
        Vector3 rim0(COIN_RADIUS * std::cos(a0), COIN_RADIUS * std::sin(a0), 0);
        Vector3 rim1(COIN_RADIUS * std::cos(a1), COIN_RADIUS * std::sin(a1), 0);
        addFace(faces, top, rim0 + top, rim1 + top);
        addFace(faces, bottom, rim1 + bottom, rim0 + bottom);
        addFace(faces, rim0 + bottom, rim1 + bottom, rim1 + top);
        addFace(faces, rim0 + bottom, rim1 + top, rim0 + top);
    }
    return faces;
}

// A closed cube of half-size 1 whose faces point inwards.
inline std::vector<float> containerFaces() {
    std::vector<float> faces;
    const float s = CONTAINER_HALF_SIZE;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-s, s}) {
            Vector3 corner[4];
            for (int k = 0; k < 4; ++k) {
                Vector3 p;
                p[axis] = side;
                p[(axis + 1) % 3] = (k == 1 || k == 2) ? s : -s;
                p[(axis + 2) % 3] = (k >= 2) ? s : -s;
                corner[k] = p;
            }
            // Wound so that the normal points towards the centre.
            if (side < 0) {
                addFace(faces, corner[0], corner[1], corner[2]);
                addFace(faces, corner[0], corner[2], corner[3]);
            } else {
                addFace(faces, corner[0], corner[2], corner[1]);
                addFace(faces, corner[0], corner[3], corner[2]);
            }
        }
    }
    return faces;
}

// The placement the demo hands the container each frame: the modelview
// matrix after turning theta degrees about x, then theta about y, then
// -theta about z, with the axes in rows 0-2.
inline Matrix4 containerPlacement(float thetaDegrees) {
    const float radians = thetaDegrees * float(M_PI) / 180.0f;
    Matrix3 rx, ry, rz;
    rx.fromAxisAngle(Vector3::AXIS_X, radians);
    ry.fromAxisAngle(Vector3::AXIS_Y, radians);
    rz.fromAxisAngle(Vector3::AXIS_Z, -radians);
    Matrix4 placement = Matrix4::IDENTITY;
    const Vector3 axes[3] = {Vector3::AXIS_X, Vector3::AXIS_Y, Vector3::AXIS_Z};
    for (int row = 0; row < 3; ++row) {
        Vector3 image = rx * (ry * (rz * axes[row]));
        placement[row][0] = image.x;
        placement[row][1] = image.y;
        placement[row][2] = image.z;
    }
    return placement;
}

// A point of world space seen in the frame of a placement (rows are axes).
inline Vector3 intoFrame(const Matrix4& placement, const Vector3& point) {
    Vector3 offset(point.x - placement[3][0], point.y - placement[3][1], point.z - placement[3][2]);
    return Vector3(offset.dot(Vector3(placement[0][0], placement[0][1], placement[0][2])),
                   offset.dot(Vector3(placement[1][0], placement[1][1], placement[1][2])),
                   offset.dot(Vector3(placement[2][0], placement[2][1], placement[2][2])));
}

}  // namespace scenes
