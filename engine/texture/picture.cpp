#include "texture/picture.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <IL/il.h>

#include <cstdint>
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

constexpr uint8_t PNG_FIRST_BYTE = 0x89;
constexpr uint8_t JPEG_FIRST_BYTE = 0xFF;

std::vector<uint8_t> readFile(const char* fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The DevIL decoder for a file's content, or IL_TYPE_UNKNOWN when the file is
// not a PNG or JPEG that passes its structural check. The content decides, not
// the name: DevIL would pick a decoder by the extension, and its other
// decoders have no check in front of them.
ILenum soundPictureType(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<ILuint>::max()) {
        return IL_TYPE_UNKNOWN;
    }
    if (bytes[0] == PNG_FIRST_BYTE) {
        return isPngDataSound(bytes.data(), bytes.size()) ? IL_PNG : IL_TYPE_UNKNOWN;
    }
    if (bytes[0] == JPEG_FIRST_BYTE) {
        return isJpegDataSound(bytes.data(), bytes.size()) ? IL_JPG : IL_TYPE_UNKNOWN;
    }
    return IL_TYPE_UNKNOWN;
}

}  // namespace

Picture::Picture(const char* fileName)
{
    if (fileName == nullptr) {
        throw -1;
    }
    const std::vector<uint8_t> bytes = readFile(fileName);
    const ILenum type = soundPictureType(bytes);
    if (type == IL_TYPE_UNKNOWN) {
        throw -1;
    }
    ilGenImages(1, &image);
    ilBindImage(image);
    if (!ilLoadL(type, bytes.data(), static_cast<ILuint>(bytes.size())) ||
        !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        ilDeleteImages(1, &image);
        throw -1;
    }
    width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
    height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
    bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    format = static_cast<GLenum>(ilGetInteger(IL_IMAGE_FORMAT));
    pixels = ilGetData();
}

Picture::~Picture()
{
    ilDeleteImages(1, &image);
}

bool buildsMipmaps(int filter)
{
    return filter == TEX_BILINEAR_MIPMAP || filter == TEX_TRILINEAR || filter == TEX_ANISOTROPIC;
}

void setLoadFilter(GLenum target, int filter)
{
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

bool uploadPicture(GLenum imageTarget, const Picture& picture, int filter)
{
    if (buildsMipmaps(filter)) {
        return gluBuild2DMipmaps(imageTarget, GL_RGBA, picture.width, picture.height, picture.format,
                                 GL_UNSIGNED_BYTE, picture.pixels) == 0;
    }
    glTexImage2D(imageTarget, 0, GL_RGBA, picture.width, picture.height, 0, picture.format, GL_UNSIGNED_BYTE,
                 picture.pixels);
    return true;
}

}  // namespace texture_detail
