// The closing scene's sky: a sphere of radius 4000 open below 40 degrees
// south, seen from inside. The scene puts the camera 1500 above its centre
// (and shrinks the cloud layers to 0.8 and 0.9), so every view stays inside
// it and within the far plane of 10000.
//
// Texels: u runs round four times, so the tileable clouds repeat four times
// round the horizon; v follows the elevation as seen from the camera (0 ten
// degrees below its horizon, 1 at the zenith), so the sky picture's horizon
// band lies where the camera sees the horizon.
#include <algorithm>
#include <cmath>

#include "materials.h"
#include "mesh_builder.h"
#include "models.h"

namespace models {

model3ds::Scene buildSkyDome() {
    constexpr float kPi = 3.14159265f;
    constexpr float kRadius = 4000, kCameraHeight = 1500;
    constexpr float kLowestLatitude = -40 * kPi / 180;
    constexpr int kSegments = 32, kRings = 14, kTurns = 4;
    auto at = [&](int s, int t) {
        const float lon = 2 * kPi * s / kSegments;
        const float lat = kLowestLatitude + (kPi / 2 - kLowestLatitude) * t / kRings;
        return Vec3{kRadius * std::cos(lat) * std::sin(lon), kRadius * std::sin(lat),
                    -kRadius * std::cos(lat) * std::cos(lon)};
    };
    MeshBuilder b("sky", "SkyDome", true);
    b.grid(
        kSegments, kRings, at,
        [&](int s, int t) {
            const Vec3 p = at(s, t);
            const float elevation = std::atan2(p.y - kCameraHeight, std::hypot(p.x, p.z)) * 180 / kPi;
            return std::make_pair(static_cast<float>(kTurns * s) / kSegments,
                                  std::clamp((elevation + 10) / 100, 0.0f, 1.0f));
        },
        [](const Vec3& p) { return p * -1; }, 1);

    model3ds::Scene scene;
    scene.addMaterial(skyMaterial());
    addWithNode(scene, b);
    return scene;
}

}  // namespace models
