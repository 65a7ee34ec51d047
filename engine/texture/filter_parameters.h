// What each TextureFilter means to OpenGL, shared by the picture loader and the
// render-state filter operation so that both read one table.
#pragma once

#include <GL/gl.h>

namespace texture_detail {

// The minifying and magnifying filters of the modes nearest, bilinear,
// bilinear with mipmaps and trilinear; false for any other mode.
bool plainFilterParameters(int filter, GLint& minFilter, GLint& magFilter);

// Raises the bound texture's anisotropy on target to the driver's maximum.
void setMaximumAnisotropy(GLenum target);

}  // namespace texture_detail
