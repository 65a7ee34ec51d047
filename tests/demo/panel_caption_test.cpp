// The two off-screen passes that make textures from the back buffer: the
// readout panel and the caption strip.
#include <GL/gl.h>

#include <cstdlib>
#include <regex>

#include "demo_world.h"
#include "passes.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

bool sameTexels(const Texture& t, const Pixels& before) { return DemoTest::texels(t) == before; }

using PanelPass = DemoTest;

TEST_F(PanelPass, DrawsOnCallsOneTwelveAndTwentyThreeAndLeavesBothTexturesAloneOtherwise) {
    gOrder = 0;
    std::vector<int> drawn;
    for (int call = 1; call <= 23; ++call) {
        paint(1.0f, 0.0f, 1.0f, 1.0f);
        const Pixels panel = texels(*gPanelTex);
        const Pixels snapshot = texels(*gSnapshotTex);
        drawPanelPass();
        const bool painted = readTopDown(0, 0, 256, 256) != readTopDown(300, 0, 256, 256);
        if (painted) {
            drawn.push_back(call);
            EXPECT_FALSE(sameTexels(*gPanelTex, panel)) << "call " << call;
        } else {
            EXPECT_TRUE(sameTexels(*gPanelTex, panel)) << "call " << call;
        }
        // Only the very first drawing at order 0 keeps a snapshot.
        EXPECT_EQ(sameTexels(*gSnapshotTex, snapshot), call != 1) << "call " << call;
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 12, 23}));
}

TEST_F(PanelPass, HasATwoPixelWhiteFrameFromOrderFive) {
    // A black eye, so that only the frame and the digits are lit.
    const SolidTexture black(256, 256, 0);
    const Substitute<Texture*> eye(gEyeTex, black.get());
    for (std::uint32_t order : {4u, 5u}) {
        resetDemoState();
        gOrder = order;
        paint(0.0f, 0.0f, 0.0f, 1.0f);
        drawPanelPass();
        const Pixels p = readTopDown(0, 0, 256, 256);
        // The top two rows are left out: the first row of digits reaches
        // into them, and bitmap glyphs are drawn without blending.
        int frame = 0;
        int white = 0;
        for (int y = 2; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                if (x <= 1 || x >= 254 || y >= 254) {
                    const std::uint8_t* px = &p[4 * (y * 256 + x)];
                    ++frame;
                    white += px[0] == 255 && px[1] == 255 && px[2] == 255;
                }
            }
        }
        EXPECT_EQ(white, order == 5 ? frame : 0) << "order " << order;
    }
}

TEST_F(PanelPass, EveryBIsWhiteAndEveryOtherDigitGreen) {
    const SolidTexture black(256, 256, 0);
    const Substitute<Texture*> eye(gEyeTex, black.get());
    // The same seed twice: once to learn the digits, once to draw them.
    std::srand(2024);
    std::vector<int> digits(256);
    for (int& d : digits) {
        d = gSystem->randomInt(16);
    }
    std::srand(2024);
    paint(0.0f, 0.0f, 0.0f, 1.0f);
    drawPanelPass();

    const Pixels p = readTopDown(0, 0, 256, 256);
    int whiteCells = 0;
    for (int cell = 0; cell < 256; ++cell) {
        const int left = 4 + 16 * (cell % 16);
        const int baseline = 10 + 16 * (cell / 16);
        const bool b = digits[static_cast<std::size_t>(cell)] == 11;
        whiteCells += b;
        int lit = 0;
        // The glyph stands on its baseline and rises above it.
        for (int y = std::max(0, baseline - 12); y <= baseline && y < 256; ++y) {
            for (int x = left; x < left + 12 && x < 256; ++x) {
                const std::uint8_t* px = &p[4 * (y * 256 + x)];
                if (px[0] == 0 && px[1] == 0 && px[2] == 0) {
                    continue;
                }
                ++lit;
                if (b) {
                    ASSERT_TRUE(px[0] == 255 && px[1] == 255 && px[2] == 255) << "B in cell " << cell;
                } else {
                    ASSERT_TRUE(px[0] == 51 && std::abs(px[1] - 178) <= 1 && px[2] == 51)
                        << "digit " << digits[static_cast<std::size_t>(cell)] << " in cell " << cell << ": "
                        << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
                }
            }
        }
        EXPECT_GT(lit, 0) << "cell " << cell << " shows no digit";
    }
    EXPECT_GT(whiteCells, 0) << "the seed drew no B: choose another";
}

using CaptionPass = DemoTest;

TEST_F(CaptionPass, RendersOnlyInTheFrameItsStageChanges) {
    const Pixels initial = texels(*gCaptionTex);
    paint(1.0f, 0.0f, 1.0f, 1.0f);
    drawCaptionPass();
    EXPECT_EQ(texels(*gCaptionTex), initial) << "before order 2 the strip keeps its first content";

    gOrder = 2;
    gStage = 0;
    drawCaptionPass();
    const Pixels caption0 = texels(*gCaptionTex);
    EXPECT_NE(caption0, initial);
    EXPECT_EQ(gShownStage, 0);

    paint(1.0f, 0.0f, 1.0f, 1.0f);
    drawCaptionPass();
    const Pixels strip = readTopDown(0, 0, W, 64);
    for (std::size_t i = 0; i < strip.size(); i += 4) {
        ASSERT_TRUE(strip[i] == 255 && strip[i + 1] == 0 && strip[i + 2] == 255) << "the next frame draws nothing";
    }
    EXPECT_EQ(texels(*gCaptionTex), caption0);
}

// Dark text over a light border: grey before the sky, bluish over it.
TEST_F(CaptionPass, GreyTextBeforeTheSkyBluishOverIt) {
    for (const auto& [order, stage, bluish] :
         {std::tuple{2u, 0, false}, std::tuple{8u, 6, false}, std::tuple{10u, 7, true}}) {
        gOrder = order;
        gStage = stage;
        gShownStage = -1;
        drawCaptionPass();
        const Pixels strip = readTopDown(0, 0, W, 64);
        int grey = 0;
        int blue = 0;
        for (std::size_t i = 0; i < strip.size(); i += 4) {
            grey += strip[i] == 102 && strip[i + 1] == 102 && strip[i + 2] == 102;
            blue += strip[i] == 102 && strip[i + 1] == 102 && strip[i + 2] == 204;
        }
        EXPECT_GT(bluish ? blue : grey, 1000) << "stage " << stage;
        EXPECT_LT(bluish ? grey : blue, 50) << "stage " << stage << ": only where edges happen to blend to it";
    }
}

TEST(Captions, AreLetterSpacedPhrasesAndTheEvenOnesCarryTheTitle) {
    const std::size_t lengths[8] = {26, 32, 28, 28, 26, 33, 26, 28};
    // Single characters with one space between them and two between words
    // (three in the stretched title); a closing stop may follow the last.
    const std::regex spaced("[^ ]( [^ ]|  [^ ])*[.]?");
    const std::regex stretched("[^ ]( [^ ]|   [^ ])*[.]?");
    for (int i = 0; i < 8; ++i) {
        const std::string& c = gCaptions[i];
        EXPECT_EQ(c.size(), lengths[i]) << "caption " << i;
        EXPECT_TRUE(std::regex_match(c, i == 2 ? stretched : spaced)) << "caption " << i << ": " << c;
    }
    EXPECT_EQ(gCaptions[4], gCaptions[0]);
    EXPECT_EQ(gCaptions[6], gCaptions[0]);
    EXPECT_EQ(std::regex_replace(gCaptions[2], std::regex("   "), "  "), gCaptions[0]);
    for (int odd : {1, 3, 5, 7}) {
        for (int other : {1, 3, 5, 7}) {
            EXPECT_TRUE(odd == other || gCaptions[odd] != gCaptions[other]);
        }
        EXPECT_EQ(gCaptions[odd].find(gCaptions[0]), std::string::npos);
    }
}

}  // namespace
