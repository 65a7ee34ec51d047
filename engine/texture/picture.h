// A picture file read through DevIL and converted to BGRA bytes, and its
// upload into a texture with the filtering of a TextureFilter value. Shared by
// the 2D and the cube-map constructors.
#pragma once

#include <GL/gl.h>

namespace texture_detail {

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

    unsigned width = 0;
    unsigned height = 0;
    int bytesPerPixel = 0;
    GLenum format = 0;  // GL_BGRA after the conversion
    const unsigned char* pixels = nullptr;

private:
    unsigned image = 0;
};

// Filters 3 to 5 build the mipmap chain.
bool buildsMipmaps(int filter);

// Sets the minification and magnification filters of the texture bound to
// target (anisotropy first for filter 5); 6 and above set nothing.
void setLoadFilter(GLenum target, int filter);

// Uploads level 0, or the whole mipmap chain, to imageTarget (GL_TEXTURE_2D or
// a cube face). False when the mipmaps could not be built.
bool uploadPicture(GLenum imageTarget, const Picture& picture, int filter);

}  // namespace texture_detail
