// Writes one damaged copy of a data file, for the end-to-end tests that show
// the demo refusing it:
//   damage_data repeating-track SOURCE.3ds DEST   a keyframer track made to repeat
//                                                 with key frames lib3ds cannot order
//   damage_data small-units SOURCE.ttf DEST       the font's units per em set to 16
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/format_fields.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: damage_data repeating-track|small-units SOURCE DEST\n");
        return 2;
    }
    const std::string kind = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const fuzz::Bytes original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<fuzz::Mutant> mutants;
    if (kind == "repeating-track") {
        mutants = fuzz::model3dsRepeatingTrackMutants(original);
    } else if (kind == "small-units") {
        mutants = fuzz::trueTypeSmallUnitsMutants(original);
    } else {
        std::fprintf(stderr, "damage_data: unknown damage \"%s\"\n", argv[1]);
        return 2;
    }
    if (mutants.empty()) {
        std::fprintf(stderr, "damage_data: %s has nowhere to put that damage\n", argv[2]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(mutants.front().bytes.data()),
              static_cast<std::streamsize>(mutants.front().bytes.size()));
    std::printf("%s\n", mutants.front().what.c_str());
    return out ? 0 : 1;
}
