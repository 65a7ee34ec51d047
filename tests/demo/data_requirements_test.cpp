// What the scenes need of the loaded data beyond a readable file, one table
// per check: the limits themselves and the values on either side of them.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "data_requirements.h"

namespace {

// One verdict: a check returns an empty string to accept a value and the fault's text to refuse
// it.
struct Case {
    const char* name;
    std::string fault;  // what the check said
    bool accepted;
};

// Fails, naming the case and the fault's text, wherever an empty fault disagrees with accepted.
void expectVerdicts(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.fault.empty(), c.accepted) << c.name << ": \"" << c.fault << "\"";
    }
}

// 14 nodes or more pass; 13, 1, 0 and -1 fail, and the refusal for 13 must state both the count
// required and the count found.
TEST(DataRequirements, TelevisionNeedsItsGlassNode) {
    const Case cases[] = {
        {"the demo's own fourteen nodes", televisionFault(14), true},
        {"more nodes than the scene draws", televisionFault(40), true},
        {"the glass missing", televisionFault(13), false},
        {"one node", televisionFault(1), false},
        {"no node", televisionFault(0), false},
        {"a negative count", televisionFault(-1), false},
    };
    expectVerdicts(cases, std::size(cases));
    EXPECT_NE(televisionFault(13).find("14 top-level nodes"), std::string::npos) << televisionFault(13);
    EXPECT_NE(televisionFault(13).find("has 13"), std::string::npos) << televisionFault(13);
}

// Only powers of two pass, so 1, 256 and 4096 rows are accepted; 200, 768, 257 and 0 are not.
TEST(DataRequirements, RollingPictureHeightIsAPowerOfTwo) {
    const Case cases[] = {
        {"1 row", rollingPictureFault(1), true},        {"256 rows", rollingPictureFault(256), true},
        {"4096 rows", rollingPictureFault(4096), true}, {"200 rows", rollingPictureFault(200), false},
        {"768 rows", rollingPictureFault(768), false},  {"257 rows", rollingPictureFault(257), false},
        {"no rows", rollingPictureFault(0), false},
    };
    expectVerdicts(cases, std::size(cases));
}

// Both sides must fit the 1024 x 768 screen, so 1025 wide or 769 tall fails.
TEST(DataRequirements, CentredSpriteFitsTheScreen) {
    const Case cases[] = {
        {"1 x 1", centredSpriteFault(1, 1), true},
        {"the whole screen", centredSpriteFault(1024, 768), true},
        {"one column too wide", centredSpriteFault(1025, 100), false},
        {"one row too tall", centredSpriteFault(100, 769), false},
        {"4096 x 4096", centredSpriteFault(4096, 4096), false},
    };
    expectVerdicts(cases, std::size(cases));
}

// A caption passes when its width plus the border on each side fits 1024 pixels: 1020 + 2 * 2 =
// 1024 passes, 1020.5 does not, and NaN and infinity fail.
TEST(DataRequirements, CaptionLeavesRoomForItsBorder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"an empty caption", captionFault(0.0f, 2), true},
        {"the demo's widest, about 800 pixels", captionFault(800.0f, 2), true},
        {"exactly the room left by a 2-pixel border", captionFault(1020.0f, 2), true},
        {"half a pixel more", captionFault(1020.5f, 2), false},
        {"the whole screen with no border", captionFault(1024.0f, 0), true},
        {"wider than the screen", captionFault(3000.0f, 2), false},
        {"a width that is not a number", captionFault(nan, 2), false},
        {"an infinite width", captionFault(std::numeric_limits<float>::infinity(), 2), false},
    };
    expectVerdicts(cases, std::size(cases));
}

// The argument is the text of the characters with no glyph: empty passes, and a refusal quotes the
// missing characters.
TEST(DataRequirements, EveryCharacterWrittenHasAGlyph) {
    const Case cases[] = {
        {"nothing missing", glyphFault(""), true},
        {"digits missing", glyphFault("0123"), false},
    };
    expectVerdicts(cases, std::size(cases));
    EXPECT_NE(glyphFault("AB").find("\"AB\""), std::string::npos) << glyphFault("AB");
}

}  // namespace
