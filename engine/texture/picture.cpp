#include "texture/picture.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <IL/il.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/whole_file.h"
#include "texture/filter_parameters.h"
#include "texture/jpeg_check.h"
#include "texture/png_check.h"
#include "texture/texture.h"

namespace texture_detail {

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t JPEG_START[2] = {0xFF, 0xD8};
// The most bytes a texture is filled with in one upload when it is cleared or
// converted on the way.
constexpr std::size_t BAND_BYTES = 64 * 1024;

bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t* start, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), start, length) == 0;
}

// Decodes a PNG or JPEG through the decoder its content names, and only once
// its structure has passed the check: DevIL would otherwise pick the decoder
// by the file's extension. Anything else goes to DevIL by its name as before:
// a damaged PNG or JPEG that no longer starts with its signature fails there,
// in libpng's or libjpeg's own signature test.
bool loadIntoBoundImage(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(fileName, bytes) || bytes.empty() ||
        bytes.size() > std::numeric_limits<ILuint>::max()) {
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

// Bytes of colour with or without alpha, in either order: rows of them are
// turned into BGRA as they are uploaded (DevIL's format values are OpenGL's).
// A JPEG decodes to RGB, a PNG mostly to RGB or RGBA.
bool convertsWhileUploading() {
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    return ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE &&
           (format == IL_RGB || format == IL_BGR || format == IL_RGBA || format == IL_BGRA);
}

// What DevIL's conversion to BGRA gives: the colour bytes in that order and
// an opaque alpha where the picture has none.
void toBgra(const unsigned char* in, GLenum format, std::size_t pixels, unsigned char* out) {
    const bool redFirst = format == GL_RGB || format == GL_RGBA;
    const bool hasAlpha = format == GL_RGBA || format == GL_BGRA;
    const std::size_t step = hasAlpha ? 4 : 3;
    for (std::size_t i = 0; i < pixels; ++i, in += step, out += TEXEL_BYTES) {
        out[0] = redFirst ? in[2] : in[0];
        out[1] = in[1];
        out[2] = redFirst ? in[0] : in[2];
        out[3] = hasAlpha ? in[3] : 0xFF;
    }
}

// Fills level 0 of the bound texture's target, already allocated, band by
// band from one small buffer of four-byte `format` pixels, which fill(firstRow,
// rows, band) writes (or leaves as zeros). A buffer of the whole image would
// cost a page fault for every 4 kB of it: a thousand for the 1024 x 1024
// copy of the screen, a tenth of the demo's loading time on this machine.
template <typename Fill>
void fillInBands(GLenum target, unsigned width, unsigned height, GLenum format, Fill fill) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * TEXEL_BYTES;
    const unsigned bandRows = static_cast<unsigned>(std::max<std::size_t>(1, BAND_BYTES / rowBytes));
    std::vector<unsigned char> band(rowBytes * std::min(bandRows, height), 0);
    for (unsigned y = 0; y < height; y += bandRows) {
        const unsigned rows = std::min(bandRows, height - y);
        fill(y, rows, band.data());
        glTexSubImage2D(target, 0, 0, static_cast<GLint>(y), width, rows, format, GL_UNSIGNED_BYTE, band.data());
    }
}

}  // namespace

Picture::Picture(const char* fileName) {
    if (fileName == nullptr) {
        throw -1;
    }
    ilGenImages(1, &image);
    ilBindImage(image);
    // Colour bytes are converted a band at a time as they are uploaded, with
    // no converted copy of the whole picture (3 MB for the television, and
    // the page faults that come with it); other pixels are converted here.
    if (!loadIntoBoundImage(fileName) || (!convertsWhileUploading() && !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE))) {
        ilDeleteImages(1, &image);
        throw -1;
    }
    width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
    height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
    format = static_cast<GLenum>(ilGetInteger(IL_IMAGE_FORMAT));
    pixels = ilGetData();
}

Picture::~Picture() { ilDeleteImages(1, &image); }

bool Picture::convertToBgra() {
    if (format == GL_BGRA) {
        return true;
    }
    ilBindImage(image);
    if (!ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        return false;
    }
    format = GL_BGRA;
    pixels = ilGetData();
    return true;
}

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

bool allocateCleared(GLenum target, unsigned width, unsigned height) {
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(target, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        return false;
    }
    fillInBands(target, width, height, GL_RGBA, [](unsigned, unsigned, unsigned char*) {});
    return true;
}

bool uploadPicture(GLenum imageTarget, Picture& picture, int filter) {
    if (buildsMipmaps(filter)) {
        return picture.convertToBgra() && gluBuild2DMipmaps(imageTarget, GL_RGBA, picture.width, picture.height,
                                                            GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels) == 0;
    }
    if (picture.format == GL_BGRA) {
        glTexImage2D(imageTarget, 0, GL_RGBA, picture.width, picture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     picture.pixels);
        return true;
    }
    const std::size_t pixelBytes = picture.format == GL_RGBA ? 4 : 3;
    const std::size_t rowBytes = picture.width * pixelBytes;
    glTexImage2D(imageTarget, 0, GL_RGBA, picture.width, picture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    fillInBands(imageTarget, picture.width, picture.height, GL_BGRA,
                [&](unsigned firstRow, unsigned rows, unsigned char* band) {
                    toBgra(picture.pixels + firstRow * rowBytes, picture.format,
                           static_cast<std::size_t>(rows) * picture.width, band);
                });
    return true;
}

}  // namespace texture_detail
