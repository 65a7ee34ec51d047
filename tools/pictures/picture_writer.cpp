/*
 * Hands a Raster's 8-bit bytes to DevIL, which encodes and saves them under the given path,
 * picking the format from the file name. The library is set up once per process on first use;
 * after that, each call creates, fills, saves and deletes its own image.
 */
#include "picture_writer.h"

#include <IL/il.h>

#include <stdexcept>
#include <vector>

namespace pictures {

namespace {

void initialiseOnce() {
    // The function-local static runs the setup only once, on the first call; overwrite mode lets a
    // rerun replace files already in the directory.
    static const bool ready = [] {
        ilInit();
        ilEnable(IL_FILE_OVERWRITE);
        ilSetInteger(IL_JPG_QUALITY, 92);
        return true;
    }();
    (void)ready;
}

}  // namespace

void writePicture(const Raster& raster, const std::string& path) {
    initialiseOnce();
    std::vector<unsigned char> bytes = raster.toBytes();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const ILubyte channels = raster.hasAlpha() ? 4 : 3;
    bool ok = ilTexImage(raster.width(), raster.height(), 1, channels, raster.hasAlpha() ? IL_RGBA : IL_RGB,
                         IL_UNSIGNED_BYTE, bytes.data());
    if (ok) {
        // Our rows run top first; telling DevIL so keeps the pictures upright.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        ok = ilSaveImage(path.c_str());
    }
    // The image is deleted before any throw, so a failed save leaves no image allocated.
    ilDeleteImages(1, &image);
    if (!ok)
        throw std::runtime_error("cannot write picture " + path);
}

}  // namespace pictures
