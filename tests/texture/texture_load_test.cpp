// Textures loaded from picture files and created empty: filters, what each
// failure leaves behind (nothing), destruction, cube maps.
#include <GL/gl.h>
#include <GL/glext.h>
#include <IL/il.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"
#include "png_fixture.h"
#include "support/clean_gl_test.h"
#include "texture/texture.h"

namespace {

// Fixture for the loading tests: SetUp empties the call log so its counts of generated and deleted
// textures and images belong to one test, and TearDown turns failMipmaps off so a forced failure
// does not outlast its test.
class TextureLoadTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        callLog() = CallLog{};
    }
    void TearDown() override {
        callLog().failMipmaps = false;
        CleanGlTest::TearDown();
    }

    static GLint parameter(GLenum target, GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(target, name, &value);
        return value;
    }
    // Width of one mip level of the bound texture. OpenGL reports 0 for a level that was never
    // defined, which separates mipmapped textures from ones without levels.
    static GLint levelWidth(GLenum target, int level) {
        GLint value = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &value);
        return value;
    }
    // The first texel of a face or 2D texture in memory order (the picture's
    // bottom-left pixel), as RGBA.
    static Rgba8 firstTexel(GLenum target, unsigned width, unsigned height) {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return {texels[0], texels[1], texels[2], texels[3]};
    }

    // Whatever the attempt generated must be gone again.
    static void expectNothingLeft(const CallLog& log) {
        // Names are checked only when some were generated, so the log's last names are looked at
        // only once they have been set.
        if (log.generatedTextures > 0) {
            EXPECT_FALSE(glIsTexture(log.lastTexture)) << "GL texture " << log.lastTexture << " left behind";
        }
        if (log.generatedImages > 0) {
            EXPECT_FALSE(ilIsImage(log.lastImage)) << "DevIL image " << log.lastImage << " left behind";
        }
    }
};

// One filter number, with the name, the minifying and magnifying filters, and the presence of mip
// levels it must produce.
struct FilterCase {
    int filter;
    const char* name;
    GLint min, mag;
    bool mipmapped;
};

TEST_F(TextureLoadTest, EachFilterSetsItsParametersUploadAndName) {
    const std::string file = writeFile("corners16.png", cornersPicture(16).png());
    // Filters 3 and 6 report an empty name; 6 sets no filter parameters of its own.
    const FilterCase cases[] = {
        {1, "NEAREST", GL_NEAREST, GL_NEAREST, false},
        {2, "BILINEAR", GL_LINEAR, GL_LINEAR, false},
        {3, "", GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
        {4, "TRILINEAR", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
        {5, "ANISOTROPIC", GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, true},
        // OpenGL's own defaults stay.
        {6, "", GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, false},
    };
    for (const FilterCase& c : cases) {
        const Texture texture(file.c_str(), c.filter);
        EXPECT_EQ(texture.getFilterName(), c.name) << c.filter;
        EXPECT_EQ(texture.isMipmapped(), c.mipmapped) << c.filter;
        EXPECT_EQ(texture.getWidth(), 16u);
        EXPECT_EQ(texture.getHeight(), 16u);
        EXPECT_EQ(texture.getBytesPerPixel(), 4);
        texture.bind();
        EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.min) << c.filter;
        EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.mag) << c.filter;
        // A 16-pixel picture halves to 8 at level 1 and to 1 at level 4 (16, 8, 4, 2, 1). Without
        // mipmaps both levels are absent and read as 0.
        EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 1), c.mipmapped ? 8 : 0) << c.filter;
        EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 4), c.mipmapped ? 1 : 0) << c.filter;
    }
    // The anisotropic filter must set the texture's anisotropy to the largest value the
    // implementation reports.
    const Texture anisotropic(file.c_str(), TEX_ANISOTROPIC);
    anisotropic.bind();
    GLfloat maximum = 0.0f;
    GLfloat set = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &set);
    EXPECT_FLOAT_EQ(set, maximum);
}

TEST_F(TextureLoadTest, PixelsArriveBottomRowFirstInTheirOwnColours) {
    const std::string file = writeFile("corners8.png", cornersPicture(8).png());
    const Texture texture(file.c_str(), TEX_BILINEAR);
    texture.bind();
    std::vector<std::uint8_t> texels(8 * 8 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const auto texel = [&](int x, int row) {
        const std::size_t i = (static_cast<std::size_t>(row) * 8 + x) * 4;
        return Rgba8{texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
    };
    // The picture's bottom corners (blue, white) become texture row 0, and its top corners (red,
    // green) become row 7.
    EXPECT_EQ(texel(0, 0), BLUE);
    EXPECT_EQ(texel(7, 0), WHITE);
    EXPECT_EQ(texel(0, 7), RED);
    EXPECT_EQ(texel(7, 7), GREEN);
}

// Colour bytes are turned into BGRA a band of rows at a time on their way to
// OpenGL: every texel must come out as DevIL's own conversion gives it, the
// last, shorter band too, with or without alpha and with mipmaps built from
// the whole picture.
TEST_F(TextureLoadTest, EveryRowOfAPictureArrivesWithItsBytesWhateverItsLayout) {
    const struct {
        const char* name;
        bool alpha;
        int filter;
        unsigned width, height;
    } cases[] = {
        // 70 pixels make rows of 280 bytes: bands of 234 rows, then 66.
        {"RGBA", true, TEX_BILINEAR, 70, 300},
        {"RGB", false, TEX_BILINEAR, 70, 300},
        // The mipmap builder scales other sizes to powers of two.
        {"RGB, mipmapped", false, TEX_TRILINEAR, 64, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the loop, W and H are the picture's size and hide the fixture's window size.
        const unsigned W = c.width;
        const unsigned H = c.height;
        PngPicture picture(W, H, WHITE);
        for (unsigned y = 0; y < H; ++y) {
            for (unsigned x = 0; x < W; ++x) {
                // Every channel depends on x, y or both, so a shifted row, a wrong band or swapped
                // channels shows up as a mismatch; alpha stays within 56 to 255.
                picture.at(x, y) = {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y),
                                    static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - (x + y) % 200)};
            }
        }
        // Written with or without an alpha channel, as the case asks.
        const std::string file = writeFile(std::string("bands_") + c.name + ".png", picture.png(c.alpha));
        const Texture texture(file.c_str(), c.filter);
        ASSERT_EQ(texture.getWidth(), W);
        ASSERT_EQ(texture.getHeight(), H);
        EXPECT_EQ(texture.getBytesPerPixel(), 4);
        texture.bind();
        std::vector<std::uint8_t> texels(W * H * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        int wrong = 0;
        for (unsigned row = 0; row < H; ++row) {
            for (unsigned x = 0; x < W; ++x) {
                // The bottom row of the picture comes first.
                Rgba8 expected = picture.at(x, H - 1 - row);
                if (!c.alpha) {
                    // A picture without alpha loads as fully opaque.
                    expected[3] = 255;
                }
                const std::size_t i = (static_cast<std::size_t>(row) * W + x) * 4;
                const Rgba8 texel{texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
                // Every mismatch is counted, but only the first three are reported, so a wholly
                // wrong texture does not flood the output.
                if (texel != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "texel " << x << ", " << row << " differs";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// DevIL would choose its decoder by the name; the loader goes by the content.
TEST_F(TextureLoadTest, APictureIsReadByItsContentWhateverItsName) {
    // PNG bytes saved under a .jpg name must still load as an 8 by 8 picture.
    const std::string file = writeFile("corners8_named.jpg", cornersPicture(8).png());
    const Texture texture(file.c_str(), TEX_BILINEAR);
    EXPECT_EQ(texture.getWidth(), 8u);
    EXPECT_EQ(texture.getHeight(), 8u);
}

struct BadLoadCase {
    const char* what;
    std::string file;
    int filter;
};

TEST_F(TextureLoadTest, AFailedLoadThrowsAndLeavesNoTextureAndNoImage) {
    const std::vector<std::uint8_t> good = cornersPicture(8).png();
    // Only the first half of a valid file.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // Both used to keep DevIL's PNG reader spinning forever.
    const std::vector<std::uint8_t> cutInHeader(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> lengthPastEnd = good;
    // Raises one byte so that a chunk's declared length runs past the end of the file, as the case
    // name says.
    lengthPastEnd[8 + 12 + 13 + 1] = 0x7F;
    std::vector<std::uint8_t> corrupt(good.size());
    // Bytes as long as the valid file, from i * 37 + 11 kept to 8 bits, so the content is the same
    // on every run.
    for (std::size_t i = 0; i < corrupt.size(); ++i) {
        corrupt[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    const BadLoadCase cases[] = {
        {"missing", fixturePath("does_not_exist.png"), TEX_BILINEAR},
        {"truncated", writeFile("truncated.png", truncated), TEX_BILINEAR},
        {"cut inside its header", writeFile("cut_in_header.png", cutInHeader), TEX_BILINEAR},
        {"chunk length past the end", writeFile("length_past_end.png", lengthPastEnd), TEX_BILINEAR},
        {"corrupt", writeFile("corrupt.png", corrupt), TEX_TRILINEAR},
        {"empty", writeFile("empty.png", {}), TEX_BILINEAR},
        {"filter 0", writeFile("good.png", good), 0},
    };
    for (const BadLoadCase& c : cases) {
        // Reset for each case, so each failure's counts stand alone.
        callLog() = CallLog{};
        std::unique_ptr<Texture> texture;
        try {
            texture = std::make_unique<Texture>(c.file.c_str(), c.filter);
            // Reached only if the constructor returned instead of throwing.
            ADD_FAILURE() << c.what << " loaded";
        } catch (int status) {
            // Loading failures throw the int -1.
            EXPECT_EQ(status, -1) << c.what;
        }
        // No texture name may be generated for any of these failures.
        EXPECT_EQ(callLog().generatedTextures, 0) << c.what;
        expectNothingLeft(callLog());
    }
}

TEST_F(TextureLoadTest, AMipmapFailureDeletesTheTextureNameItMade) {
    const std::string file = writeFile("corners8.png", cornersPicture(8).png());
    // Makes mipmap building fail, a step reached only after a name has been generated.
    callLog().failMipmaps = true;
    EXPECT_THROW((Texture{file.c_str(), TEX_TRILINEAR}), int);
    // One name created and one deleted, so the failed constructor frees its name on the way out.
    EXPECT_EQ(callLog().generatedTextures, 1);
    EXPECT_EQ(callLog().deletedTextures, 1);
    expectNothingLeft(callLog());
}

TEST_F(TextureLoadTest, DestructionDeletesTheNameAndAReleasedTextureMakesNoCall) {
    auto* texture = new Texture(4, 4, false, false);
    const GLuint name = texture->getId();
    delete texture;
    // Deleting the object deletes its one GL name.
    EXPECT_EQ(callLog().deletedTextures, 1);
    EXPECT_FALSE(glIsTexture(name));

    texture = new Texture(4, 4, false, false);
    // release hands the name over and leaves the object holding 0.
    const GLuint released = texture->release();
    EXPECT_EQ(texture->getId(), 0u);
    delete texture;
    // Still 1 from the first object, because deleting a released texture makes no delete call.
    EXPECT_EQ(callLog().deletedTextures, 1);
    EXPECT_TRUE(glIsTexture(released));
    // The name now belongs to the test, which deletes it itself.
    glDeleteTextures(1, &released);
}

// Cleared a band of rows at a time: the last, shorter band too.
TEST_F(TextureLoadTest, AnEmptyTextureOfAnySizeIsZeroToTheLastRow) {
    // Sizes include a shorter last band, a single texel, a wide and very short texture, and a
    // narrow and very tall one.
    const struct { unsigned width, height; } sizes[] = {{300, 200}, {1, 1}, {2048, 3}, {4, 4096}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Texture texture(size.width, size.height, false, false);
        texture.bind();
        // Pre-filled with 0xAB, so any texel left uncleared or not written by the read fails the
        // count.
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.width) * size.height * 4, 0xAB);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(std::count(texels.begin(), texels.end(), 0), static_cast<std::ptrdiff_t>(texels.size()));
    }
}

TEST_F(TextureLoadTest, AnEmptyColourTextureIsTransparentBlack) {
    const Texture texture(256, 256, false, false);
    EXPECT_EQ(texture.getBytesPerPixel(), 4);
    EXPECT_FALSE(texture.isMipmapped());
    texture.bind();
    // An empty colour texture filters linearly and has no mip levels.
    EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    std::vector<std::uint8_t> texels(256 * 256 * 4, 0xAB);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(std::vector<std::uint8_t>(texels.size(), 0), texels);

    // Sampled over opaque red, with the texture replacing the colour.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gfx().begin2D(W, H);
    gfx().beginQuads();
    texture.draw(0, 0, 64, 64);
    gfx().end();
    gfx().end2D();
    // Window y H - 10 is screen row 9 from the top, inside the 64 by 64 quad at the top-left.
    EXPECT_EQ(readPixels(10, H - 10, 1, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(TextureLoadTest, AnEmptyDepthTextureClampsAndHoldsDepth) {
    const Texture texture(64, 32, false, true);
    texture.bind();
    GLint depthBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    EXPECT_GT(depthBits, 0);
    EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 0), 64);
    for (GLenum wrap : {GL_TEXTURE_WRAP_R, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        // Every wrap axis of an empty depth texture clamps.
        EXPECT_EQ(parameter(GL_TEXTURE_2D, wrap), GL_CLAMP);
    }
}

struct EmptyRefusal {
    unsigned width, height;
    bool cubeMap, depth;
};

TEST_F(TextureLoadTest, EmptyTexturesWithoutSizeOrAsDepthCubeMapsAreRefused) {
    // Zero width, zero height, a zero-sized depth texture, a depth cube map, and a cube map whose
    // sides differ.
    const EmptyRefusal cases[] = {
        {0, 16, false, false}, {16, 0, false, false}, {0, 0, false, true}, {16, 16, true, true}, {16, 8, true, false},
    };
    for (const EmptyRefusal& c : cases) {
        callLog() = CallLog{};
        try {
            Texture texture(c.width, c.height, c.cubeMap, c.depth);
            ADD_FAILURE() << c.width << "x" << c.height << " cube " << c.cubeMap << " depth " << c.depth;
        } catch (int status) {
            EXPECT_EQ(status, -1);
        }
        // Each refusal comes without any texture name being generated.
        EXPECT_EQ(callLog().generatedTextures, 0);
    }
}

// ---- cube maps ----

const Rgba8 FACE_COLOURS[6] = {RED, GREEN, BLUE, WHITE, {255, 255, 0, 255}, {0, 255, 255, 255}};

// One single-colour square picture per face, in FACE_COLOURS order. The size is part of the file
// name, so files of different sizes do not overwrite each other.
std::vector<std::string> writeFaceFiles(unsigned size) {
    std::vector<std::string> files;
    for (int face = 0; face < 6; ++face) {
        files.push_back(writeFile("face" + std::to_string(face) + "_" + std::to_string(size) + ".png",
                                  PngPicture(size, size, FACE_COLOURS[face]).png()));
    }
    return files;
}

class CubeMapTest : public TextureLoadTest {
protected:
    static void expectFaces(const Texture& cube, unsigned size) {
        EXPECT_TRUE(cube.isCubeMap());
        EXPECT_EQ(cube.getWidth(), size);
        // bindCubeFaces must leave the cube bound to GL_TEXTURE_CUBE_MAP, as the next line checks.
        gfx().bindCubeFaces(cube);
        EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_CUBE_MAP)), cube.getId());
        for (int face = 0; face < 6; ++face) {
            const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
            EXPECT_EQ(levelWidth(target, 0), static_cast<GLint>(size)) << face;
            // Each face holds its own file's colour, which shows the six faces are in the order
            // given.
            EXPECT_EQ(firstTexel(target, size, size), FACE_COLOURS[face]) << face;
        }
        for (GLenum wrap : {GL_TEXTURE_WRAP_R, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            // Cube maps use GL_REPEAT on all three wrap axes.
            EXPECT_EQ(parameter(GL_TEXTURE_CUBE_MAP, wrap), GL_REPEAT);
        }
    }
    static GLint integer(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};

TEST_F(CubeMapTest, SixFilesBecomeTheSixFacesInOrder) {
    const std::vector<std::string> files = writeFaceFiles(8);
    const char* const names[6] = {files[0].c_str(), files[1].c_str(), files[2].c_str(),
                                  files[3].c_str(), files[4].c_str(), files[5].c_str()};
    // Trilinear filtering on a cube map builds mip levels for every face.
    const Texture cube(names, TEX_TRILINEAR);
    expectFaces(cube, 8);
    EXPECT_TRUE(cube.isMipmapped());
    // NEGATIVE_Z is the sixth face; 8 halves to 1 at level 3 (8, 4, 2, 1).
    EXPECT_EQ(levelWidth(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 3), 1);
    EXPECT_EQ(parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(CubeMapTest, SixTexturesAreCopiedIntoTheFaces) {
    const std::vector<std::string> files = writeFaceFiles(4);
    std::vector<std::unique_ptr<Texture>> sources;
    for (const std::string& file : files) {
        sources.push_back(std::make_unique<Texture>(file.c_str(), TEX_NEAREST));
    }
    const Texture* const faces[6] = {sources[0].get(), sources[1].get(), sources[2].get(),
                                     sources[3].get(), sources[4].get(), sources[5].get()};
    // The cube is built from the contents of six separately loaded textures.
    const Texture cube(faces);
    expectFaces(cube, 4);
    // The source textures outlive the copy, so the cube does not delete their names.
    for (const auto& source : sources) {
        EXPECT_TRUE(glIsTexture(source->getId()));
    }
}

TEST_F(CubeMapTest, ABadFaceThrowsAndLeavesNothing) {
    std::vector<std::string> files = writeFaceFiles(8);
    // Face 3 becomes an 8 by 4 picture, which a cube map must refuse.
    files[3] = writeFile("face_oblong.png", PngPicture(8, 4, WHITE).png());
    const char* const oblong[6] = {files[0].c_str(), files[1].c_str(), files[2].c_str(),
                                   files[3].c_str(), files[4].c_str(), files[5].c_str()};
    EXPECT_THROW((Texture{oblong, TEX_BILINEAR}), int);
    EXPECT_EQ(callLog().generatedTextures, 0);
    expectNothingLeft(callLog());

    const std::string missing = fixturePath("no_face.png");
    // File 0 appears twice and the sixth face is missing; the other five are valid, and nothing
    // they made may remain.
    const char* const withMissing[6] = {files[0].c_str(), files[1].c_str(), files[2].c_str(),
                                        files[0].c_str(), files[4].c_str(), missing.c_str()};
    callLog() = CallLog{};
    EXPECT_THROW((Texture{withMissing, TEX_BILINEAR}), int);
    EXPECT_EQ(callLog().generatedTextures, 0);
    expectNothingLeft(callLog());

    const Texture flat(8, 8, false, false);
    // Five pointers to one flat texture plus a null sixth face must also throw.
    const Texture* const mixed[6] = {&flat, &flat, &flat, &flat, &flat, nullptr};
    EXPECT_THROW(Texture{mixed}, int);
}

TEST_F(CubeMapTest, AnEmptyCubeMapHasSixTransparentFaces) {
    const Texture cube(16, 16, true, false);
    EXPECT_TRUE(cube.isCubeMap());
    cube.bind();
    for (int face = 0; face < 6; ++face) {
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        EXPECT_EQ(levelWidth(target, 0), 16);
        // Empty faces read back as transparent black.
        EXPECT_EQ(firstTexel(target, 16, 16), (Rgba8{0, 0, 0, 0}));
    }
}

}  // namespace
