// The cube, the box and the sphere: vertices, texture coordinates and normals
// read back through feedback, and the box's per-face textures on screen.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <memory>
#include <vector>

#include "feedback_vertices.h"
#include "graphics/render_types.h"
#include "object_view.h"
#include "texture/texture.h"

namespace {

// Normal-map generation turns each vertex's eye-space normal into its S, T, R
// texture coordinates; with an identity model-view that is the normal sent.
// Mesa generates coordinates only for a unit with a complete texture enabled.
class ShapeTest : public ObjectViewTest {
protected:
    // Runs draw with normal-map texture generation on and returns its feedback vertices, whose tex
    // fields then carry the normals. Generation and texturing are switched off again before
    // returning, so later captures see plain coordinates.
    template <typename Draw>
    static std::vector<WindowVertex> normalsOf(Draw draw) {
        const Texture unit(1, 1, false, false);
        unit.bind();
        glEnable(GL_TEXTURE_2D);
        // All three of S, T and R are set, because a normal has three components, which land in
        // tex[0], tex[1] and tex[2].
        for (GLenum coordinate : {GL_S, GL_T, GL_R}) {
            glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        }
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_GEN_R);
        const std::vector<WindowVertex> vertices = draw();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_2D);
        return vertices;
    }
};

// Each corner is the cube centre plus sign times half the edge, and normal is the face's outward
// direction.
struct CubeFaceRow {
    float normal[3];
    float corners[4][3];
};

// Signs of the half edge per face, in drawing order.
const CubeFaceRow CUBE_TABLE[6] = {
    {{0, 0, -1}, {{+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}}},
    {{0, 0, 1}, {{-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}}},
    {{1, 0, 0}, {{+1, -1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}}},
    {{0, 1, 0}, {{+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}}},
    {{0, -1, 0}, {{+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}}},
};
// The texture coordinate of a face's k-th vertex, the same for all six faces.
const float QUAD_TEXCOORDS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST_F(ShapeTest, CubeEmitsTheSixFacesOfTheTableWithTexCoordsAndNormals) {
    struct Placement {
        float x, y, z, size;
    };
    // The origin placement goes through cube and the other through cubeAt. For (1, 2, 3) with edge
    // 3, half is 1.5, so the first corner of face 1, with signs (+1, -1, -1), is (2.5, 0.5, 1.5).
    for (const Placement& at : {Placement{0, 0, 0, 2}, Placement{1, 2, 3, 3}}) {
        // Wrapped in a lambda because the same draw is captured twice, once for positions and once
        // under normalsOf.
        const auto emit = [&] {
            return capturePoints([&] {
                gfx().beginPoints();
                if (at.x == 0 && at.y == 0 && at.z == 0) {
                    gfx().cube(at.size);
                } else {
                    gfx().cubeAt(at.x, at.y, at.z, at.size);
                }
                gfx().end();
            });
        };
        const std::vector<WindowVertex> vertices = emit();
        const std::vector<WindowVertex> normals = normalsOf(emit);
        // Six faces of four vertices each; i below walks them face by face.
        ASSERT_EQ(vertices.size(), 24u);
        ASSERT_EQ(normals.size(), 24u);
        const float half = at.size / 2;
        for (int face = 0; face < 6; ++face) {
            for (int k = 0; k < 4; ++k) {
                const int i = face * 4 + k;
                const Point3 p = objectOf(vertices[i]);
                const float* sign = CUBE_TABLE[face].corners[k];
                EXPECT_TRUE(near(p.x, at.x + sign[0] * half) && near(p.y, at.y + sign[1] * half) &&
                            near(p.z, at.z + sign[2] * half))
                    << "face " << face + 1 << " vertex " << k + 1 << " at " << p.x << ", " << p.y << ", " << p.z;
                EXPECT_EQ(vertices[i].tex[0], QUAD_TEXCOORDS[k][0]) << "face " << face + 1 << " vertex " << k + 1;
                EXPECT_EQ(vertices[i].tex[1], QUAD_TEXCOORDS[k][1]) << "face " << face + 1 << " vertex " << k + 1;
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_NEAR(normals[i].tex[axis], CUBE_TABLE[face].normal[axis], 1e-5f)
                        << "face " << face + 1 << " normal";
                }
            }
        }
    }
}

TEST_F(ShapeTest, CubeFacesAreCounterClockwiseFromOutside) {
    const std::vector<WindowVertex> vertices = capturePoints([&] {
        gfx().beginPoints();
        gfx().cube(2);
        gfx().end();
    });
    ASSERT_EQ(vertices.size(), 24u);
    for (int face = 0; face < 6; ++face) {
        const Point3 a = objectOf(vertices[face * 4]);
        const Point3 b = objectOf(vertices[face * 4 + 1]);
        const Point3 c = objectOf(vertices[face * 4 + 2]);
        const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const float v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        // The cross product of the first two edges points out of the face when its corners run
        // counter-clockwise as seen from outside. For face 1 with edge 2, u = (-2, 0, 0) and v =
        // (-2, 2, 0), so cross = (0, 0, -4), and its dot product with the normal (0, 0, -1) is 4,
        // which is above zero.
        const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float* n = CUBE_TABLE[face].normal;
        EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0.0f) << "face " << face + 1;
    }
}

// ---- box ----

struct BoxCorner {
    int x, y, z;  // 0 low side, 1 high side
    // The texture coordinate the corner must carry.
    float s, t;
};

// Per face (back, front, top, bottom, right, left), the strip's vertices.
const BoxCorner BOX_TABLE[6][4] = {
    {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}},
    {{0, 0, 1, 1, 0}, {0, 1, 1, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 1}},
    {{0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {0, 1, 1, 1, 0}, {1, 1, 1, 0, 0}},
    {{0, 0, 0, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 1}},
    {{1, 0, 0, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 0, 0, 1}, {1, 1, 1, 1, 1}},
    {{0, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 1}},
};

TEST_F(ShapeTest, BoxFacesAreTheStripsOfTheTable) {
    // A turned view, so that no face is seen edge-on and dropped.
    glRotatef(30, 1, 0, 0);
    glRotatef(40, 0, 1, 0);
    // Read once, after the turn and before drawing, so that gluProject can predict where each
    // table corner lands in window coordinates.
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    const float centre[3] = {0.5f, -0.25f, 0.75f};
    const float size[3] = {2.0f, 1.0f, 3.0f};
    // box at centre and centeredBox at the origin are checked against the same table and the same
    // size.
    for (bool centred : {false, true}) {
        const std::vector<FedPrimitive> triangles = captureFeedback([&] {
            if (centred) {
                gfx().centeredBox(size[0], size[1], size[2]);
            } else {
                gfx().box(centre[0], centre[1], centre[2], size[0], size[1], size[2], nullptr);
            }
        });
        // Each strip is one quad, which feedback reports as two triangles.
        ASSERT_EQ(triangles.size(), 12u);
        for (int face = 0; face < 6; ++face) {
            std::array<WindowVertex, 4> expected;
            for (int k = 0; k < 4; ++k) {
                const BoxCorner& corner = BOX_TABLE[face][k];
                // Centred boxes are built around the origin. For the uncentred box, corner x 1 is
                // 0.5 + 0.5 * 2 = 1.5 on x, and corner x 0 is -0.5.
                const float* origin = centred ? nullptr : centre;
                GLdouble p[3];
                for (int axis = 0; axis < 3; ++axis) {
                    const int side = axis == 0 ? corner.x : axis == 1 ? corner.y : corner.z;
                    p[axis] = (origin ? origin[axis] : 0.0f) + (side - 0.5f) * size[axis];
                }
                GLdouble wx, wy, wz;
                gluProject(p[0], p[1], p[2], modelview, projection, viewport, &wx, &wy, &wz);
                expected[k] = {static_cast<float>(wx),
                               static_cast<float>(wy),
                               static_cast<float>(wz),
                               {},
                               {corner.s, corner.t, 0, 1}};
            }
            // Every corner feedback reports is one of the face's four, with
            // its texture coordinate, and all four are there.
            bool seen[4] = {};
            for (int half = 0; half < 2; ++half) {
                for (const WindowVertex& v : triangles[face * 2 + half].vertices) {
                    int match = -1;
                    for (int k = 0; k < 4; ++k) {
                        // Positions must match within a hundredth of a pixel and depth within
                        // 1e-4, since window depth only spans 0 to 1; texture coordinates use the
                        // default 1e-3.
                        if (near(v.x, expected[k].x, 0.01f) && near(v.y, expected[k].y, 0.01f) &&
                            near(v.z, expected[k].z, 1e-4f) && near(v.tex[0], expected[k].tex[0]) &&
                            near(v.tex[1], expected[k].tex[1])) {
                            match = k;
                        }
                    }
                    EXPECT_GE(match, 0) << (centred ? "centred " : "") << "face " << face
                                        << ": a corner not in the table";
                    if (match >= 0) {
                        seen[match] = true;
                    }
                }
            }
            // The two triangles share two corners, so their six vertices must cover all four
            // corners between them.
            for (int k = 0; k < 4; ++k) {
                EXPECT_TRUE(seen[k]) << (centred ? "centred " : "") << "face " << face << " vertex " << k + 1;
            }
        }
    }
}

// Textures of one solid colour each.
class BoxTextureTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        // In order red, green, blue, yellow, cyan and magenta. record hands them to back, front,
        // top, bottom, right and left, so the front is green and the top is blue.
        const std::uint8_t colours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                            {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
        for (const auto& colour : colours) {
            auto texture = std::make_unique<Texture>(2, 2, false, false);
            texture->bind();
            std::vector<std::uint8_t> texels;
            for (int i = 0; i < 4; ++i) {
                texels.insert(texels.end(), {colour[0], colour[1], colour[2], 255});
            }
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            textures.push_back(std::move(texture));
        }
        // Unbind so that each test starts with texture 0 bound.
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The colour where the centre of a face of a box (centre (0, 0, -6),
    // edge 2) lands, seen turned so that its front and top show.
    std::array<std::uint8_t, 3> colourAtFace(const BoxTextures* record, float x, float y, float z) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        // Depth testing hides the faces behind, and GL_REPLACE makes each pixel the texel colour,
        // so the colour read back names the face's texture.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gfx().begin3D(1.0f, 100.0f);
        glTranslatef(0, 0, -6);
        // The 35-degree tilt about x brings the top face into view beside the front one.
        glRotatef(35, 1, 0, 0);
        gfx().box(0, 0, 0, 2, 2, 2, record);
        GLdouble modelview[16];
        GLdouble projection[16];
        GLint viewport[4];
        // Read before end3D so that the face centre is projected with the view the box was drawn
        // in.
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gfx().end3D();
        GLdouble wx, wy, wz;
        gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
        // readPixels and gluProject both count window rows from the bottom, so no flip is needed;
        // truncation picks the pixel that contains the point.
        const std::vector<std::uint8_t> p = readPixels(static_cast<int>(wx), static_cast<int>(wy), 1, 1);
        return {p[0], p[1], p[2]};
    }

    static GLuint boundTexture() {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return static_cast<GLuint>(name);
    }

    BoxTextures record() const {
        BoxTextures r;
        r.back = textures[0].get();
        r.front = textures[1].get();
        r.top = textures[2].get();
        r.bottom = textures[3].get();
        r.right = textures[4].get();
        r.left = textures[5].get();
        return r;
    }

    std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(BoxTextureTest, EachFaceShowsItsTextureAndANullTopKeepsTheFrontOne) {
    const std::array<std::uint8_t, 3> green{0, 255, 0};
    const std::array<std::uint8_t, 3> blue{0, 0, 255};
    BoxTextures all = record();
    // (0, 0, 1) is the centre of the front face and (0, 1, 0) the centre of the top, and both are
    // visible after the tilt.
    EXPECT_EQ(colourAtFace(&all, 0, 0, 1), green);
    EXPECT_EQ(colourAtFace(&all, 0, 1, 0), blue);

    BoxTextures noTop = record();
    noTop.top = nullptr;
    // With top null, the top face keeps whatever texture was bound before it, which the test
    // expects to be the front's green.
    EXPECT_EQ(colourAtFace(&noTop, 0, 1, 0), green);
    // The last face drawn left its texture bound.
    EXPECT_EQ(boundTexture(), textures[5]->getId());
}

TEST_F(BoxTextureTest, WithoutARecordNothingIsBound) {
    // Bind the top texture first: box with a null record and centeredBox must both leave it bound.
    textures[2]->bind();
    gfx().box(0, 0, -6, 2, 2, 2, nullptr);
    EXPECT_EQ(boundTexture(), textures[2]->getId());
    gfx().centeredBox(1, 1, 1);
    EXPECT_EQ(boundTexture(), textures[2]->getId());
}

TEST_F(BoxTextureTest, RotatedBoxTurnsAboutYThenXThenZAndKeepsTheTurn) {
    // The angles 10, 20 and 30 are expected to act as 20 about y, then 10 about x, then 30 about
    // z, in that order. The model-view is read right after the call, so the turn must still be in
    // it.
    gfx().rotatedBox(0, 0, 0, 10, 20, 30, 1, 1, 1, nullptr);
    GLfloat turned[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, turned);
    glLoadIdentity();
    glRotatef(20, 0, 1, 0);
    glRotatef(10, 1, 0, 0);
    glRotatef(30, 0, 0, 1);
    GLfloat expected[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(turned[i], expected[i], 1e-6f) << i;
    }
}

// ---- sphere ----

TEST_F(ShapeTest, SphereFlagsApplyToOneCallOnly) {
    const auto vertices = [&](bool inside, bool textured) {
        std::vector<WindowVertex> all;
        // Flattens every primitive of one sphere call with radius 2 and the arguments 8 and 6.
        for (const FedPrimitive& p : captureFeedback([&] { gfx().sphere(2.0f, 8, 6, inside, textured); })) {
            all.insert(all.end(), p.vertices.begin(), p.vertices.end());
        }
        return all;
    };
    // Outward when the normal points away from the centre.
    const auto outward = [&](const std::vector<WindowVertex>& normals, const std::vector<WindowVertex>& positions) {
        int out = 0;
        for (std::size_t i = 0; i < normals.size(); ++i) {
            const Point3 p = objectOf(positions[i]);
            // A vertex counts as outward when its position, measured from the centre at the
            // origin, has a positive dot product with its normal.
            out += p.x * normals[i].tex[0] + p.y * normals[i].tex[1] + p.z * normals[i].tex[2] > 0 ? 1 : 0;
        }
        return out;
    };

    // A marker texture coordinate: a textured sphere must replace it with varying values, and an
    // untextured one must leave it on every vertex.
    glTexCoord4f(0.25f, 0.75f, 0.0f, 1.0f);
    std::vector<WindowVertex> textured = vertices(false, true);
    ASSERT_FALSE(textured.empty());
    bool varied = false;
    for (const WindowVertex& v : textured) {
        varied = varied || v.tex[0] != textured[0].tex[0];
    }
    EXPECT_TRUE(varied) << "textured sphere sent no texture coordinates";

    // Set again, since the textured sphere left its own last coordinate current.
    glTexCoord4f(0.25f, 0.75f, 0.0f, 1.0f);
    for (const WindowVertex& v : vertices(false, false)) {
        ASSERT_EQ(v.tex[0], 0.25f) << "texturing stayed on";
        ASSERT_EQ(v.tex[1], 0.75f) << "texturing stayed on";
    }

    const std::vector<WindowVertex> positions = vertices(true, false);
    const std::vector<WindowVertex> inside = normalsOf([&] { return vertices(true, false); });
    ASSERT_EQ(inside.size(), positions.size());
    // An inside sphere has every normal pointing at the centre, so none counts as outward.
    EXPECT_EQ(outward(inside, positions), 0);
    const std::vector<WindowVertex> after = normalsOf([&] { return vertices(false, false); });
    // The next call without the flag must have every normal pointing outward, showing that the
    // inside flag did not outlast its call.
    EXPECT_EQ(outward(after, vertices(false, false)), static_cast<int>(after.size()));
}

}  // namespace
