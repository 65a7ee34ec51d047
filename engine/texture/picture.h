// A picture file read through DevIL, and its upload into a texture with the
// filtering of a TextureFilter value: BGRA bytes, converted by DevIL or, from
// plain colour bytes, row by row on the way. Shared by the 2D and the
// cube-map constructors.
#pragma once

#include <GL/gl.h>

namespace texture_detail {

// Every texture, loaded, empty or a cube map, is stored as four bytes a texel.
constexpr int TEXEL_BYTES = 4;

// Owns its DevIL image for exactly its own lifetime, so no failure path can
// leave one behind. Throws int -1 for a PNG or JPEG whose structure fails its
// check (png_check.h, jpeg_check.h), before DevIL decodes it, and for any file
// DevIL cannot read or convert.
class Picture {
public:
    explicit Picture(const char* fileName);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Converts the pixels to BGRA in place (the mipmap builder takes them
    // so); false when DevIL cannot.
    bool convertToBgra();

    unsigned width = 0;
    unsigned height = 0;
    GLenum format = 0;  // GL_RGB, GL_BGR, GL_RGBA or GL_BGRA, rows unpadded
    const unsigned char* pixels = nullptr;

private:
    unsigned image = 0;
};

// Allocates level 0 of the bound texture's imageTarget (GL_TEXTURE_2D or a
// cube face) as RGBA and clears it to zeros. False when OpenGL has no memory
// for it.
bool allocateCleared(GLenum imageTarget, unsigned width, unsigned height);

// Filters 3 to 5 build the mipmap chain.
bool buildsMipmaps(int filter);

// Sets the minification and magnification filters of the texture bound to
// target (anisotropy first for filter 5); 6 and above set nothing.
void setLoadFilter(GLenum target, int filter);

// Uploads level 0, or the whole mipmap chain, to imageTarget (GL_TEXTURE_2D or
// a cube face). False when the mipmaps could not be built.
bool uploadPicture(GLenum imageTarget, Picture& picture, int filter);

}  // namespace texture_detail
