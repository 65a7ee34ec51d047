// Texture creation from a picture file or empty, destruction, binding.
#include "texture/texture.h"

#include <cstddef>

#include <GL/gl.h>

#include "texture/picture.h"

namespace {

// Sizes OpenGL cannot hold are refused before any memory is spent on them.
bool fitsTextureLimit(unsigned width, unsigned height) {
    // maxSize starts at 0, so if the query leaves it unchanged the check maxSize > 0 refuses every
    // size.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // With a limit of 4096, a 4096 x 4096 request passes and a 4097 x 16 one fails.
    return maxSize > 0 && width <= static_cast<unsigned>(maxSize) && height <= static_cast<unsigned>(maxSize);
}

}  // namespace

Texture::Texture(const char* fileName, int filter) {
    // Filter 0 is refused before the file is read, so nothing has been made yet.
    if (filter == 0) {
        throw -1;
    }
    // The picture is read before glGenTextures, so a throw from here leaves no GL texture to
    // delete.
    texture_detail::Picture picture(fileName);
    width = picture.width;
    height = picture.height;
    bytesPerPixel = texture_detail::TEXEL_BYTES;
    this->filter = filter;

    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    texture_detail::setLoadFilter(GL_TEXTURE_2D, filter);
    // On failure the new name is deleted and -1 thrown; the picture's destructor then runs during
    // unwinding.
    if (!texture_detail::uploadPicture(GL_TEXTURE_2D, picture, filter)) {
        deleteAndThrow();
    }
    // Set only after the upload succeeded.
    mipmapped = texture_detail::buildsMipmaps(filter);
}

Texture::Texture(unsigned width, unsigned height, bool cubeMap, bool depth)
    : width(width), height(height), bytesPerPixel(texture_detail::TEXEL_BYTES), cubeMap(cubeMap) {
    // All checks run before glGenTextures: a 256 x 128 cube map throws with nothing to delete.
    if ((cubeMap && depth) || width == 0 || height == 0 || (cubeMap && width != height) ||
        !fitsTextureLimit(width, height)) {
        throw -1;
    }
    if (depth) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Without mipmaps the default minification filter would leave the
        // texture incomplete, and a shadow map bound to it would never apply.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                     nullptr);
        return;
    }
    glGenTextures(1, &id);
    // createEmptyCubeMap binds the name and allocates all six faces, throwing through
    // deleteAndThrow if any fails.
    if (cubeMap) {
        createEmptyCubeMap();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!texture_detail::allocateCleared(GL_TEXTURE_2D, width, height)) {
        deleteAndThrow();
    }
}

Texture::~Texture() {
    // id is 0 after release or deleteAndThrow, so a name is never deleted twice.
    if (id != 0) {
        glDeleteTextures(1, &id);
    }
}

// A constructor that throws gets no destructor call, so the name must be deleted here.
void Texture::deleteAndThrow() {
    glDeleteTextures(1, &id);
    id = 0;
    throw -1;
}

void Texture::bind() const { glBindTexture(cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, id); }

void Texture::bindCubeFaces() const {
    if (cubeMap) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    }
}

// TEX_BILINEAR_MIPMAP has no case and gets the empty name, as do empty textures, whose filter
// stays 0.
std::string Texture::getFilterName() const {
    switch (filter) {
    case TEX_NEAREST: return "NEAREST";
    case TEX_BILINEAR: return "BILINEAR";
    case TEX_TRILINEAR: return "TRILINEAR";
    case TEX_ANISOTROPIC: return "ANISOTROPIC";
    default: return "";
    }
}

// After this the destructor deletes nothing; the caller owns the name.
unsigned Texture::release() {
    const unsigned name = id;
    id = 0;
    return name;
}
