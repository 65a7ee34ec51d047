#include "texture/picture.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <IL/il.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "texture/filter_parameters.h"
#include "texture/jpeg_check.h"
#include "texture/png_check.h"
#include "texture/texture.h"

namespace texture_detail {

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t JPEG_START[2] = {0xFF, 0xD8};

bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t* start, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), start, length) == 0;
}

std::vector<uint8_t> readFile(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decodes a PNG or JPEG through the decoder its content names, and only once
// its structure has passed the check: DevIL would otherwise pick the decoder
// by the file's extension. Anything else goes to DevIL by its name as before:
// a damaged PNG or JPEG that no longer starts with its signature fails there,
// in libpng's or libjpeg's own signature test.
bool loadIntoBoundImage(const char* fileName) {
    const std::vector<uint8_t> bytes = readFile(fileName);
    if (bytes.empty() || bytes.size() > std::numeric_limits<ILuint>::max()) {
        return false;
    }
    const auto lumpSize = static_cast<ILuint>(bytes.size());
    if (startsWith(bytes, PNG_SIGNATURE, sizeof PNG_SIGNATURE)) {
        return isPngDataSound(bytes.data(), bytes.size()) && ilLoadL(IL_PNG, bytes.data(), lumpSize);
    }
    if (startsWith(bytes, JPEG_START, sizeof JPEG_START)) {
        return isJpegDataSound(bytes.data(), bytes.size()) && ilLoadL(IL_JPG, bytes.data(), lumpSize);
    }
    return ilLoadImage(fileName);
}

}  // namespace

Picture::Picture(const char* fileName) {
    if (fileName == nullptr) {
        throw -1;
    }
    ilGenImages(1, &image);
    ilBindImage(image);
    if (!loadIntoBoundImage(fileName) || !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        ilDeleteImages(1, &image);
        throw -1;
    }
    width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
    height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
    bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    format = static_cast<GLenum>(ilGetInteger(IL_IMAGE_FORMAT));
    pixels = ilGetData();
}

Picture::~Picture() { ilDeleteImages(1, &image); }

bool buildsMipmaps(int filter) {
    return filter == TEX_BILINEAR_MIPMAP || filter == TEX_TRILINEAR || filter == TEX_ANISOTROPIC;
}

void setLoadFilter(GLenum target, int filter) {
    GLint minFilter;
    GLint magFilter;
    if (filter == TEX_ANISOTROPIC) {
        setMaximumAnisotropy(target);
        minFilter = GL_NEAREST_MIPMAP_LINEAR;
        magFilter = GL_LINEAR;
    } else if (!plainFilterParameters(filter, minFilter, magFilter)) {
        return;
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
}

bool uploadPicture(GLenum imageTarget, const Picture& picture, int filter) {
    if (buildsMipmaps(filter)) {
        return gluBuild2DMipmaps(imageTarget, GL_RGBA, picture.width, picture.height, picture.format, GL_UNSIGNED_BYTE,
                                 picture.pixels) == 0;
    }
    glTexImage2D(imageTarget, 0, GL_RGBA, picture.width, picture.height, 0, picture.format, GL_UNSIGNED_BYTE,
                 picture.pixels);
    return true;
}

}  // namespace texture_detail
