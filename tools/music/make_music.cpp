// make_music OUTPUT_DIR
// Synthesises the demo's music and writes it into OUTPUT_DIR. The output
// depends on nothing but this program, so two runs agree byte for byte.
#include <cstdio>
#include <exception>
#include <string>

#include "itwriter.h"
#include "song.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        itwriter::saveModule(music::composeSong(), std::string(argv[1]) + "/" + music::SONG_FILE_NAME);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
