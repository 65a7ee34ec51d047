// make_models OUTPUT_DIR
// Writes the demo's six models and the texture maps their materials name into
// OUTPUT_DIR. Like the pictures, the output depends on this program alone.
#include <cstdio>
#include <exception>
#include <string>

#include "model_catalogue.h"
#include "picture_writer.h"
#include "texture_maps.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        for (const models::ModelEntry& entry : models::modelCatalogue()) {
            entry.build().save(dir + "/" + entry.fileName);
        }
        for (const pictures::PictureEntry& entry : models::textureMapCatalogue()) {
            pictures::Raster raster(entry.width, entry.height, entry.hasAlpha);
            entry.paint(raster);
            pictures::writePicture(raster, dir + "/" + entry.fileName);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
