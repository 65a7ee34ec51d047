// Texturing state: the bound texture's filter and wrap modes, texture
// coordinate generation, cube maps and the projected shadow map.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/graphics.h"
#include "graphics/graphics_capability.h"
#include "graphics/render_types.h"
#include "math/matrix4.h"
#include "texture/filter_parameters.h"
#include "texture/texture.h"

namespace {

using graphics_detail::setCapability;

void setGenerationMode(GLenum coordinate, GLint mode) { glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, mode); }

// The reflection, eye-linear and object-linear generators all drive R, S, T.
void enableRstGeneration(bool on, GLint mode) {
    // Modes are written before the generators are switched on. Switching off leaves the R, S and T
    // modes in place for enableSphereMapST or a later enable.
    if (on) {
        setGenerationMode(GL_R, mode);
        setGenerationMode(GL_S, mode);
        setGenerationMode(GL_T, mode);
        glEnable(GL_TEXTURE_GEN_R);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

// Index-aligned with SHADOW_GENERATION: entry i's plane is loaded into SHADOW_COORDINATES[i] and
// switched on through SHADOW_GENERATION[i].
constexpr GLenum SHADOW_COORDINATES[4] = {GL_S, GL_T, GL_R, GL_Q};
constexpr GLenum SHADOW_GENERATION[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};

// Fragments whose shadow comparison came out "lit" (1) pass.
constexpr GLfloat SHADOW_ALPHA_REFERENCE = 0.99f;

}  // namespace

void Graphics::enableTexturing(bool on) { setCapability(GL_TEXTURE_2D, on); }

// Acts on whichever texture is bound to GL_TEXTURE_2D. A filter that plainFilterParameters rejects
// changes nothing, and minFilter and magFilter are read only after it has filled them.
void Graphics::setTextureFilter(int filter) {
    GLint minFilter;
    GLint magFilter;
    if (filter == TEX_ANISOTROPIC) {
        // Anisotropy comes on top of the filters the texture already has.
        texture_detail::setMaximumAnisotropy(GL_TEXTURE_2D);
        return;
    }
    if (!texture_detail::plainFilterParameters(filter, minFilter, magFilter)) {
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

void Graphics::setTextureWrap(int wrap) {
    GLint mode;
    // Repeat uses the float form of glTexParameter, with the enum cast to float, while the clamp
    // modes use the integer form. An unknown wrap returns before any call.
    switch (wrap) {
    case WRAP_REPEAT: {
        const auto repeat = static_cast<GLfloat>(GL_REPEAT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, repeat);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat);
        return;
    }
    case WRAP_CLAMP: mode = GL_CLAMP; break;
    case WRAP_CLAMP_TO_EDGE: mode = GL_CLAMP_TO_EDGE; break;
    case WRAP_CLAMP_TO_BORDER: mode = GL_CLAMP_TO_BORDER; break;
    default: return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// Toggles only the S and T generators, not their modes, so they generate with whatever mode was
// last set, such as sphere map after enableSphereMap.
void Graphics::enableSphereMapST(bool on) {
    setCapability(GL_TEXTURE_GEN_S, on);
    setCapability(GL_TEXTURE_GEN_T, on);
}

void Graphics::enableSphereMap(bool on) {
    if (on) {
        // OpenGL refuses sphere mapping for R, and R is not generated here.
        setGenerationMode(GL_S, GL_SPHERE_MAP);
        setGenerationMode(GL_T, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        // Switching off also disables R generation, including any left on by enableReflectionMap
        // or another R, S, T generator.
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

void Graphics::enableReflectionMap(bool on) { enableRstGeneration(on, GL_REFLECTION_MAP); }

void Graphics::enableEyeLinearGen(bool on) { enableRstGeneration(on, GL_EYE_LINEAR); }

void Graphics::enableObjectLinearGen(bool on) { enableRstGeneration(on, GL_OBJECT_LINEAR); }

// The cube-map target is enabled before generation. Switching off disables the three generators
// and the cube-map target but leaves the normal-map modes set.
void Graphics::enableNormalMap(bool on) {
    if (on) {
        glEnable(GL_TEXTURE_CUBE_MAP);
        enableRstGeneration(true, GL_NORMAL_MAP);
    } else {
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_CUBE_MAP);
    }
}

void Graphics::bindCubeFaces(const Texture& cubeMap) { cubeMap.bindCubeFaces(); }

// OpenGL transforms the eye planes by the inverse of the modelview matrix current at this call, so
// the camera's view must be loaded first.
void Graphics::setShadowProjection(const Matrix4& textureMatrix, const Texture& depth) {
    for (int i = 0; i < 4; ++i) {
        // Row i as OpenGL reads the column-major floats.
        const GLfloat plane[4] = {textureMatrix.m[0][i], textureMatrix.m[1][i], textureMatrix.m[2][i],
                                  textureMatrix.m[3][i]};
        setGenerationMode(SHADOW_COORDINATES[i], GL_EYE_LINEAR);
        glTexGenfv(SHADOW_COORDINATES[i], GL_EYE_PLANE, plane);
        glEnable(SHADOW_GENERATION[i]);
    }
    depth.bind();
    // The compare mode, function and depth mode go to the texture that depth.bind() leaves on
    // GL_TEXTURE_2D. A texel then compares r <= stored depth to 1 or 0, and GL_INTENSITY copies
    // that result into alpha for the alpha test below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE_ARB, GL_INTENSITY);
    glAlphaFunc(GL_GEQUAL, SHADOW_ALPHA_REFERENCE);
    glEnable(GL_ALPHA_TEST);
}

// Re-enables the four generators and the alpha test, using the planes, comparison and alpha
// function from the last setShadowProjection. Switching off disables Q, R, T and S in that order
// and leaves the depth texture's compare mode set.
void Graphics::enableShadowProjection(bool on) {
    if (on) {
        for (GLenum generation : SHADOW_GENERATION) {
            glEnable(generation);
        }
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_ALPHA_TEST);
        for (int i = 3; i >= 0; --i) {
            glDisable(SHADOW_GENERATION[i]);
        }
    }
}
