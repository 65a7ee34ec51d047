// A physics toy on Ostrel: boxes fall into an open bin that spins and rocks,
// lit by a point light, with a glow made of copies of each frame laid over
// it. Boxes thrown out fall again from above. Escape ends it;
// `physics_toy --capture --end TIME` renders it frame-exact (it has no music
// to end with: without --end a capture stops after a minute).
#include <cmath>
#include <memory>
#include <ostrel/capture/capture.h>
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

constexpr unsigned WIDTH = 1024, HEIGHT = 768;
constexpr int BOXES = 8;
constexpr float BOX = 0.6f;

// The bin's floor and four walls, two triangles each, nine floats a triangle.
std::vector<float> binFaces() {
    const Vector3 floor[4] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, up(0, 1.5f, 0);
    std::vector<Vector3> quads(floor, floor + 4);
    for (int i = 0; i < 4; ++i) {
        quads.insert(quads.end(), {floor[i], floor[(i + 1) % 4], floor[(i + 1) % 4] + up, floor[i] + up});
    }
    std::vector<float> faces;
    for (size_t q = 0; q < quads.size(); q += 4) {
        for (int k : {0, 1, 2, 0, 2, 3}) {
            faces.insert(faces.end(), {quads[q + k].x, quads[q + k].y, quads[q + k].z});
        }
    }
    return faces;
}

class PhysicsToy : public Ostrel::System {
public:
    PhysicsToy() : System(0, 60.0f) {
        bin.setMass(0, 0, 0, 0);
        // Made far below the bin: the first frame drops them all from above.
        for (int i = 0; i < BOXES; ++i) {
            boxes.push_back(
                std::make_unique<Body>(&physics, Vector3(0, -100, 0), Vector3::AXIS_Z, Vector3(BOX, BOX, BOX)));
            boxes[i]->setMass(1.0f, BOX, BOX, BOX);
            boxes[i]->setForce(Vector3(0.0f, -9.8f, 0.0f));  // gravity, applied at every step
        }
        light.setPosition(4.0f, 10.0f, 6.0f);
        light.setAmbient(0.15f, 0.15f, 0.15f, 1.0f);
        light.setSpecular(0.0f, 0.0f, 0.0f, 1.0f);
        light.enable(1);
        g.enableCulling(false);  // the bin's walls are seen from both sides
        resetFrameBase();        // the first frame counts no time spent making the scene
    }

    void frame() override {
        if (isKeyDown(platform::KEY_ESCAPE)) {
            quit();
        }
        turn += 0.6f * getElapsedFrames();
        g.clear(0.02f, 0.02f, 0.05f, 1.0f);
        g.begin3D(0.1f, 100.0f, 50.0f);
        g.lookAt(0, 6, 10, 0, 0.5f, 0, 0, 1, 0);
        light.apply();
        // The bin takes the matrix it is drawn with, read back from OpenGL.
        Matrix4 placement;
        g.pushMatrix();
        g.loadIdentity();
        g.rotate(25.0f * std::sin(turn * 0.03f), turn, 0.0f);
        g.getMatrix(MATRIX_MODELVIEW, &placement.m[0][0]);
        g.popMatrix();
        bin.setMatrix(placement);
        physics.update(getElapsedFrames() / 60.0f);  // seconds
        drawBoxes();
        drawBin(placement);
        g.end3D();
        // Six copies of the frame, each larger and fainter: edges glow.
        g.copyScreenToTexture(0, 0, WIDTH, HEIGHT, &glow);
        g.enableTexturing(true);
        g.setBlend(BLEND_SRC_ALPHA, BLEND_ONE);
        g.drawBlurTrail(&glow, 6, 0.02f, 0.25f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0, WIDTH, HEIGHT);
        g.enableBlend(false);
        g.presentFrame();
    }

private:
    void drawBoxes() {
        g.enableTexturing(false);
        g.enableDepthTest(true);
        g.setDepthMask(true);
        g.enableLighting(true);
        g.enableColorMaterial(true);
        for (int i = 0; i < BOXES; ++i) {
            if (boxes[i]->getPosition().y < -10.0f) {  // thrown out: dropped again
                boxes[i]->setPosition(std::sin(i * 2.4f) * 1.2f, 5.0f + i * 1.1f, std::cos(i * 2.4f) * 1.2f);
                boxes[i]->setVelocity(Vector3::ZERO);
            }
            g.pushMatrix();
            g.multMatrix(boxes[i]->getMatrix());
            g.setColor(Color(0.6f + 0.4f * std::sin(i * 1.3f), 0.5f, 0.6f + 0.4f * std::cos(i * 0.9f)));
            g.beginQuads();
            g.cube(BOX);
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
        g.setDepthMask(true);  // or the next frame's clear would leave the depth buffer alone
        g.enableDepthTest(false);
        g.popMatrix();
    }

    // Made in this order and destroyed in reverse: bodies before their
    // world, everything before the window.
    Graphics g{"Physics toy", 100, WIDTH, HEIGHT, 32, 60, 16, 0, 0, true, GFX_NICEST | GFX_VSYNC | GFX_CENTERED};
    Physics physics{Vector3(-50, -50, -50), Vector3(50, 50, 50), PHYS_EXACT};
    std::vector<float> faces = binFaces();
    Body bin{&physics, Vector3::ZERO, CollisionFaces{faces.data(), uint32_t(faces.size() / 9)}};
    std::vector<std::unique_ptr<Body>> boxes;
    Light light{LIGHT_POINT};
    Texture glow{WIDTH, HEIGHT, false, false};
    float turn = 0.0f;
};

}  // namespace

int main(int argc, char** argv) {
    const auto play = [] { PhysicsToy().run(); };
    if (Ostrel::capture::requested(argc, argv)) {
        return Ostrel::capture::run(argc, argv, {"physics_toy", play});
    }
    try {
        play();
    } catch (int) {
        return 1;  // Graphics has said why in its error box; the others throw their status alone
    }
    platform::endIfInterrupted();
    return 0;
}
