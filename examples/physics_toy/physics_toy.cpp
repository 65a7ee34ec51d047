// A physics toy on Ostrel: boxes fall into an open bin that spins and rocks,
// lit by one light, with a zoom-blur glow made from a copy of each frame.
// Boxes thrown out fall again from above. Escape ends it.
#include <cmath>
#include <memory>
#include <ostrel/graphics/graphics.h>
#include <ostrel/graphics/render_types.h>
#include <ostrel/light/light.h>
#include <ostrel/math/color.h>
#include <ostrel/physics/body.h>
#include <ostrel/physics/physics.h>
#include <ostrel/platform/interrupts.h>
#include <ostrel/platform/keys.h>
#include <ostrel/system/system.h>
#include <ostrel/texture/texture.h>
#include <vector>

namespace {

constexpr unsigned WIDTH = 1024;
constexpr unsigned HEIGHT = 768;
constexpr int BOXES = 8;
constexpr float BOX_SIZE = 0.6f;

// The bin's floor and four walls as triangles, nine floats each.
std::vector<float> binFaces() {
    const float s = 2.0f, h = 1.5f;
    const float corners[5][4][3] = {{{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}},
                                    {{-s, 0, -s}, {-s, h, -s}, {s, h, -s}, {s, 0, -s}},
                                    {{-s, 0, s}, {s, 0, s}, {s, h, s}, {-s, h, s}},
                                    {{-s, 0, -s}, {-s, 0, s}, {-s, h, s}, {-s, h, -s}},
                                    {{s, 0, -s}, {s, h, -s}, {s, h, s}, {s, 0, s}}};
    std::vector<float> faces;
    for (const auto& quad : corners) {
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            faces.insert(faces.end(), quad[corner], quad[corner] + 3);
        }
    }
    return faces;
}

class PhysicsToy : public Ostrel::System {
public:
    PhysicsToy()
        : System(0, 60.0f),
          graphics(std::make_unique<Graphics>("Physics toy", 100, WIDTH, HEIGHT, 32, 60, 16, 0, 0, true,
                                              GFX_NICEST | GFX_VSYNC | GFX_CENTERED)),
          physics(std::make_unique<Physics>(Vector3(-50, -50, -50), Vector3(50, 50, 50), PHYS_EXACT)),
          bin(std::make_unique<Body>(physics.get(), Vector3::ZERO,
                                     CollisionFaces{faces.data(), uint32_t(faces.size() / 9)})),
          light(std::make_unique<Light>(LIGHT_POINT)),
          glow(std::make_unique<Texture>(WIDTH, HEIGHT, false, false)) {
        bin->setMass(0, 0, 0, 0);
        for (int i = 0; i < BOXES; ++i) {
            boxes.push_back(std::make_unique<Body>(physics.get(), Vector3::ZERO, Vector3::AXIS_Z,
                                                   Vector3(BOX_SIZE, BOX_SIZE, BOX_SIZE)));
            boxes.back()->setMass(1.0f, BOX_SIZE, BOX_SIZE, BOX_SIZE);
            boxes.back()->setForce(Vector3(0.0f, -9.8f, 0.0f));
            dropFromAbove(*boxes.back(), i);
        }
        light->setPosition(4.0f, 10.0f, 6.0f);
        light->setAmbient(0.15f, 0.15f, 0.15f, 1.0f);
        light->setSpecular(0.0f, 0.0f, 0.0f, 1.0f);
        light->enable(1);
        // The bin's walls are seen from both sides.
        g.enableCulling(false);
    }

    void frame() override {
        if (isKeyDown(platform::KEY_ESCAPE)) {
            quit();
        }
        turn += 0.6f * getElapsedFrames();
        g.clear(0.02f, 0.02f, 0.05f, 1.0f);
        g.begin3D(0.1f, 100.0f, 50.0f);
        g.lookAt(0, 6, 10, 0, 0.5f, 0, 0, 1, 0);
        light->apply();
        // The bin takes the matrix it is drawn with, read back from OpenGL.
        Matrix4 placement;
        g.pushMatrix();
        g.loadIdentity();
        g.rotate(25.0f * std::sin(turn * 0.03f), turn, 0.0f);
        g.getMatrix(MATRIX_MODELVIEW, &placement.m[0][0]);
        g.popMatrix();
        bin->setMatrix(placement);
        // Seconds, from the frames at 60 per second since the last frame.
        physics->update(getElapsedFrames() / 60.0f);
        drawBoxes();
        drawBin(placement);
        g.end3D();
        addGlow();
        g.presentFrame();
    }

private:
    static void dropFromAbove(Body& box, int i) {
        box.setPosition(std::sin(i * 2.4f) * 1.2f, 5.0f + i * 1.1f, std::cos(i * 2.4f) * 1.2f);
        box.setVelocity(Vector3::ZERO);
    }

    void drawBoxes() {
        g.enableTexturing(false);
        g.enableDepthTest(true);
        g.setDepthMask(true);
        g.enableLighting(true);
        g.enableColorMaterial(true);
        for (int i = 0; i < BOXES; ++i) {
            if (boxes[i]->getPosition().y < -10.0f) {
                dropFromAbove(*boxes[i], i);
            }
            g.pushMatrix();
            g.multMatrix(boxes[i]->getMatrix());
            g.setColor(Color(0.6f + 0.4f * std::sin(i * 1.3f), 0.5f, 0.6f + 0.4f * std::cos(i * 0.9f)));
            g.beginQuads();
            g.cube(BOX_SIZE);
            g.end();
            g.popMatrix();
        }
        g.enableLighting(false);
    }

    // Glass walls over the boxes, then their triangles' edges.
    void drawBin(const Matrix4& placement) {
        g.pushMatrix();
        g.multMatrix(placement);
        g.setDepthMask(false);
        g.setBlend(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
        for (int mode : {FILL_SOLID, FILL_LINE}) {
            g.setFillMode(mode);
            g.setColor(0.3f, 0.6f, 1.0f, mode == FILL_SOLID ? 0.2f : 0.9f);
            g.beginTriangles();
            for (size_t i = 0; i < faces.size(); i += 3) {
                g.vertex(faces[i], faces[i + 1], faces[i + 2]);
            }
            g.end();
        }
        g.setFillMode(FILL_SOLID);
        // A depth mask left off would keep the next frame's clear off the depth buffer.
        g.setDepthMask(true);
        g.enableDepthTest(false);
        g.popMatrix();
    }

    // The frame copied and laid over itself six times, each copy larger and
    // fainter: bright edges bleed outwards from the middle.
    void addGlow() {
        g.copyScreenToTexture(0, 0, WIDTH, HEIGHT, glow.get());
        g.enableTexturing(true);
        g.setBlend(BLEND_SRC_ALPHA, BLEND_ONE);
        g.drawBlurTrail(glow.get(), 6, 0.02f, 0.25f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0, WIDTH, HEIGHT);
        g.enableBlend(false);
    }

    // Declared in the order they are made; the bodies go before their world
    // and everything before the window.
    std::vector<float> faces = binFaces();
    std::unique_ptr<Graphics> graphics;
    Graphics& g = *graphics;
    std::unique_ptr<Physics> physics;
    std::unique_ptr<Body> bin;
    std::vector<std::unique_ptr<Body>> boxes;
    std::unique_ptr<Light> light;
    std::unique_ptr<Texture> glow;
    float turn = 0.0f;
};

}  // namespace

int main() {
    try {
        PhysicsToy toy;
        toy.resetFrameBase();
        toy.run();
    } catch (int) {
        return 1;
    }
    platform::endIfInterrupted();
    return 0;
}
