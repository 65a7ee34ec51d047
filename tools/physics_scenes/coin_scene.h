// The demo's physics scene on a real Bullet layer: three coin hulls inside
// the cube container, set up the way the demo sets them up.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "physics/body.h"
#include "physics/bullet_layer.h"
#include "physics/physics.h"
#include "scene_shapes.h"

struct CoinScene {
    rigid::BulletLayer layer;
    Physics physics{layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT};
    std::vector<float> coinFaces = scenes::coinFaces();
    std::vector<float> containerFaces = scenes::containerFaces();
    std::unique_ptr<Body> container;
    std::array<std::unique_ptr<Body>, 3> coins;
    float theta = 0;

    CoinScene() {
        container = std::make_unique<Body>(&physics, Vector3::ZERO,
                                           CollisionFaces{containerFaces.data(), faceCount(containerFaces)});
        container->setMass(0, 0, 0, 0);
        container->setMatrix(Matrix4::IDENTITY);
        const Vector3 starts[3] = {Vector3(0.5f, 0, 0), Vector3(-0.5f, 0, 0), Vector3(0, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            coins[i] = std::make_unique<Body>(&physics, starts[i], Vector3::NEG_AXIS_Y,
                                              CollisionFaces{coinFaces.data(), faceCount(coinFaces)});
            coins[i]->setMass(0.75f, 2 * scenes::COIN_RADIUS, 2 * scenes::COIN_RADIUS, scenes::COIN_THICKNESS);
            coins[i]->setForce(Vector3(0, -1, 0));
            coins[i]->setAngularDamping(Vector3(0.3f, 0.3f, 0.3f));
            coins[i]->setLinearDamping(0.3f);
        }
    }

    ~CoinScene() {
        for (auto& coin : coins) {
            coin.reset();
        }
        container.reset();
    }

    // One demo frame: the container turned on by half a degree, then a step
    // with the frame time in milliseconds, as the demo hands it over.
    void turnAndStep() {
        theta += 0.5f;
        container->setMatrix(scenes::containerPlacement(theta));
        physics.update(16.7f);
    }

    static uint32_t faceCount(const std::vector<float>& faces) { return uint32_t(faces.size() / 9); }
};
