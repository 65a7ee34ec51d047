#include "texture/picture.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <IL/il.h>

#include "texture/filter_parameters.h"
#include "texture/texture.h"

namespace texture_detail {

Picture::Picture(const char* fileName)
{
    if (fileName == nullptr) {
        throw -1;
    }
    ilGenImages(1, &image);
    ilBindImage(image);
    if (!ilLoadImage(fileName) || !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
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
