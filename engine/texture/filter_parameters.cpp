/*
 * Translates TextureFilter modes into OpenGL's minifying and magnifying filters, and raises a
 * bound texture's anisotropy to the most the driver allows.
 */
#include "texture/filter_parameters.h"

#include <GL/glext.h>

#include "texture/texture.h"

namespace texture_detail {

bool plainFilterParameters(int filter, GLint& minFilter, GLint& magFilter) {
    // Magnification is linear for every mode but nearest, which overrides it below.
    magFilter = GL_LINEAR;
    switch (filter) {
    case TEX_NEAREST:
        minFilter = GL_NEAREST;
        magFilter = GL_NEAREST;
        return true;
    case TEX_BILINEAR: minFilter = GL_LINEAR; return true;
    case TEX_BILINEAR_MIPMAP: minFilter = GL_LINEAR_MIPMAP_NEAREST; return true;
    case TEX_TRILINEAR: minFilter = GL_LINEAR_MIPMAP_LINEAR; return true;
    default: return false;
    }
}

void setMaximumAnisotropy(GLenum target) {
    // If the driver rejects the query, the value is left as set here and anisotropy stays at 1.
    GLfloat maximum = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, maximum);
}

}  // namespace texture_detail
