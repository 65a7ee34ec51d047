// Cube maps: one OpenGL cube-map texture whose six faces come from picture
// files, from existing 2D textures, or start transparent black. Faces are
// square and of one size, as OpenGL requires.
#include <cstddef>
#include <memory>
#include <vector>

#include <GL/gl.h>

#include "texture/picture.h"
#include "texture/texture.h"

namespace {

constexpr int FACES = 6;

// +X, -X, +Y, -Y, +Z, -Z.
GLenum faceTarget(int face) { return GL_TEXTURE_CUBE_MAP_POSITIVE_X + face; }

// A cube map is sampled with three coordinates, so R, S and T all take the mode.
void setWrap(GLint mode) {
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, mode);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, mode);
}

void setLinearFilters() {
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

// Called only from the empty constructor, after glGenTextures and after its checks made width
// equal height.
void Texture::createEmptyCubeMap() {
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    setLinearFilters();
    // Render targets clamp at face edges; cube maps loaded from files use GL_REPEAT instead.
    setWrap(GL_CLAMP_TO_EDGE);
    for (int face = 0; face < FACES; ++face) {
        // A failure on any face deletes the whole texture, faces already allocated included.
        if (!texture_detail::allocateCleared(faceTarget(face), width, height)) {
            deleteAndThrow();
        }
    }
}

Texture::Texture(const char* const fileNames[6], int filter) : cubeMap(true) {
    if (filter == 0 || fileNames == nullptr) {
        throw -1;
    }
    // Every face is read before anything is made in OpenGL; a bad file throws
    // from here and the pictures already read release their images.
    std::vector<std::unique_ptr<texture_detail::Picture>> pictures;
    for (int face = 0; face < FACES; ++face) {
        // Each picture is owned by its unique_ptr, so the throw below releases every picture read
        // so far.
        pictures.push_back(std::make_unique<texture_detail::Picture>(fileNames[face]));
        const texture_detail::Picture& picture = *pictures.back();
        // Face 0 is compared with itself, so only its squareness counts; with faces of 512 and 256
        // the second throws.
        if (picture.width != picture.height || picture.width != pictures.front()->width) {
            throw -1;
        }
    }
    width = pictures.front()->width;
    height = pictures.front()->height;
    bytesPerPixel = texture_detail::TEXEL_BYTES;
    this->filter = filter;

    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    // The filter is set on the cube target before any face is uploaded.
    texture_detail::setLoadFilter(GL_TEXTURE_CUBE_MAP, filter);
    setWrap(GL_REPEAT);
    for (int face = 0; face < FACES; ++face) {
        if (!texture_detail::uploadPicture(faceTarget(face), *pictures[face], filter)) {
            deleteAndThrow();
        }
    }
    mipmapped = texture_detail::buildsMipmaps(filter);
}

Texture::Texture(const Texture* const faces[6]) : cubeMap(true) {
    if (faces == nullptr) {
        throw -1;
    }
    for (int face = 0; face < FACES; ++face) {
        const Texture* source = faces[face];
        // The null check comes first, so faces[0] is known non-null before faces[0]->width is
        // read; released textures (id 0) are refused.
        if (source == nullptr || source->cubeMap || source->id == 0 || source->width != source->height ||
            source->width != faces[0]->width) {
            throw -1;
        }
    }
    width = faces[0]->width;
    height = faces[0]->height;
    bytesPerPixel = texture_detail::TEXEL_BYTES;
    // Recorded as bilinear to match the linear filters set below; no mipmaps are built, so
    // mipmapped stays false.
    filter = TEX_BILINEAR;

    // One buffer of width x height texels serves every face; a 256 x 256 face needs 65536 texels.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * texture_detail::TEXEL_BYTES);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    setLinearFilters();
    setWrap(GL_REPEAT);
    for (int face = 0; face < FACES; ++face) {
        // Rebinding GL_TEXTURE_2D leaves the cube map bound, so the face upload below still
        // reaches it; the last source stays bound afterwards.
        glBindTexture(GL_TEXTURE_2D, faces[face]->id);
        // Only level 0 of each source is copied.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexImage2D(faceTarget(face), 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    }
}
