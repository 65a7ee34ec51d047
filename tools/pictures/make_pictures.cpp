// make_pictures OUTPUT_DIR [FILE...]
// Paints the demo's pictures into OUTPUT_DIR: all of them, or only the named
// ones. The output depends on nothing but this program, so two runs agree byte
// for byte.
#include <cstdio>
#include <exception>
#include <string>

#include "picture_catalogue.h"
#include "picture_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [FILE...]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        int written = 0;
        for (const pictures::PictureEntry& entry : pictures::pictureCatalogue()) {
            bool wanted = argc == 2;
            for (int i = 2; i < argc; ++i) wanted = wanted || entry.fileName == argv[i];
            if (!wanted)
                continue;
            pictures::Raster raster(entry.width, entry.height, entry.hasAlpha);
            entry.paint(raster);
            pictures::writePicture(raster, dir + "/" + entry.fileName);
            ++written;
        }
        if (written != (argc == 2 ? static_cast<int>(pictures::pictureCatalogue().size()) : argc - 2)) {
            std::fprintf(stderr, "%s: unknown picture name among the arguments\n", argv[0]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
