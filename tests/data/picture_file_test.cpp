// The sixteen pictures the demo loads: read back by DevIL (as the engine reads
// them) and by ImageMagick's identify, and measured where a scene depends on
// their content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "generated_data.h"

using data_check::dataFile;
using data_check::Picture;
using data_check::readPicture;

namespace {

struct PictureSpec {
    const char* file;
    int width;
    int height;
    bool alpha;
};

// The static rows read up to 1023 texels across; the rolling pictures and the
// panel's eye are 256 x 256 with power-of-two heights for the row wrap; the
// tube frame is 4:3 like the screen it covers.
const PictureSpec kPictures[] = {
    {"noise.jpg", 1024, 512, false},  {"face.jpg", 256, 256, false},   {"eye.jpg", 256, 256, false},
    {"tv.jpg", 1024, 768, false},     {"flash.jpg", 256, 256, false},  {"form.png", 256, 256, true},
    {"bb.png", 256, 256, true},       {"birds.png", 512, 256, true},   {"sky.jpg", 1024, 512, false},
    {"clouds.jpg", 512, 512, false},  {"flare1.jpg", 256, 256, false}, {"flare2.jpg", 256, 256, false},
    {"streaks.jpg", 256, 256, false}, {"halo.jpg", 256, 256, false},   {"rays.jpg", 256, 256, false},
    {"sun.jpg", 256, 256, false},
};

Picture load(const std::string& file) {
    Picture p = readPicture(dataFile(file));
    EXPECT_TRUE(p.loaded) << file;
    return p;
}

class PictureFileTest : public ::testing::TestWithParam<PictureSpec> {};

TEST_P(PictureFileTest, DevilAndIdentifyReadTheIntendedSizeAndAlpha) {
    const PictureSpec& spec = GetParam();
    const Picture picture = readPicture(dataFile(spec.file));
    ASSERT_TRUE(picture.loaded) << spec.file;
    EXPECT_EQ(picture.width, spec.width);
    EXPECT_EQ(picture.height, spec.height);
    EXPECT_EQ(picture.hasAlpha, spec.alpha);

    ASSERT_STRNE(OSTREL_IDENTIFY, "") << "ImageMagick's identify was not found when the build was configured";
    const std::string report = data_check::runCommand(std::string(OSTREL_IDENTIFY) +
                                                      " -format '%m %w %h %[channels]' '" + dataFile(spec.file) + "'");
    const std::string format =
        std::string(spec.file).substr(std::string(spec.file).size() - 3) == "png" ? "PNG" : "JPEG";
    const std::string expected = format + " " + std::to_string(spec.width) + " " + std::to_string(spec.height);
    EXPECT_EQ(report.rfind(expected, 0), 0u) << report;
    EXPECT_EQ(report.find("rgba") != std::string::npos, spec.alpha) << report;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFileTest, ::testing::ValuesIn(kPictures), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// Multiplied over the screen with the product doubled: 50 % grey in the middle
// leaves the picture unchanged, so the tube's middle must average 128 with
// its scan lines; outside the rounded tube it is black, and it darkens
// towards the edge.
TEST(TubeFrame, IsNeutralGreyInTheMiddleDarkerTowardsTheEdgeAndBlackOutside) {
    const Picture tv = load("tv.jpg");
    ASSERT_TRUE(tv.loaded);
    const int cx = tv.width / 2, cy = tv.height / 2;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(tv.mean(c, cx - 100, cy - 76, cx + 100, cy + 76), 128, 4) << "channel " << c;
    }
    const double middle = tv.mean(1, cx - 100, cy - 76, cx + 100, cy + 76);
    EXPECT_LT(tv.mean(1, 40, cy - 40, 70, cy + 40), middle - 10) << "no vignette at the side";
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner & 1 ? tv.width - 24 : 0, y = corner & 2 ? tv.height - 24 : 0;
        EXPECT_LT(tv.mean(1, x, y, x + 24, y + 24), 3) << "corner " << corner << " is not masked";
    }
    // Scan lines: neighbouring line pairs differ, but only faintly.
    double step = 0;
    for (int y = cy - 64; y < cy + 64; y += 2) {
        step += std::fabs(tv.mean(1, cx - 100, y, cx + 100, y + 2) - tv.mean(1, cx - 100, y + 2, cx + 100, y + 4));
    }
    step /= 64;
    EXPECT_GT(step, 2);
    EXPECT_LT(step, 16);
}

// The static layer shows one row of the picture per two screen lines, so its
// life is in the rows: grey snow whose rows differ in brightness.
TEST(Static, IsGreySnowWithRowsOfDifferentBrightness) {
    const Picture noise = load("noise.jpg");
    ASSERT_TRUE(noise.loaded);
    double colour = 0, within = 0;
    std::vector<double> rowMeans;
    for (int y = 0; y < noise.height; ++y) {
        const double mean = noise.mean(1, 0, y, noise.width, y + 1);
        rowMeans.push_back(mean);
        for (int x = 0; x < noise.width; ++x) {
            const uint8_t* p = noise.at(x, y);
            colour += std::abs(p[0] - p[1]) + std::abs(p[2] - p[1]);
            within += (p[1] - mean) * (p[1] - mean);
        }
    }
    const double pixels = static_cast<double>(noise.width) * noise.height;
    EXPECT_LT(colour / pixels, 12) << "not grey";
    EXPECT_GT(std::sqrt(within / pixels), 25) << "no snow";
    double rowMean = 0, rowSpread = 0;
    for (double m : rowMeans) rowMean += m / rowMeans.size();
    for (double m : rowMeans) rowSpread += (m - rowMean) * (m - rowMean) / rowMeans.size();
    EXPECT_GT(std::sqrt(rowSpread), 6) << "rows too alike for streaks";
}

// Drawn with repeat wrap round the dome: the step from the last column back
// to the first (or the last row to the first) must look like any other step.
struct SeamCase {
    const char* file;
    bool acrossRows;  // false: left-right seam; true: top-bottom seam
};

class TileablePictureTest : public ::testing::TestWithParam<SeamCase> {};

TEST_P(TileablePictureTest, WrapsWithoutASeam) {
    const SeamCase& seam = GetParam();
    const Picture p = load(seam.file);
    ASSERT_TRUE(p.loaded);
    const int lines = seam.acrossRows ? p.height : p.width;
    const int length = seam.acrossRows ? p.width : p.height;
    auto value = [&](int line, int along) { return seam.acrossRows ? p.at(along, line)[1] : p.at(line, along)[1]; };
    auto step = [&](int a, int b) {
        double sum = 0;
        for (int i = 0; i < length; ++i) sum += std::abs(value(a, i) - value(b, i));
        return sum / length;
    };
    double typical = 0;
    for (int line = 0; line + 1 < lines; ++line) typical += step(line, line + 1) / (lines - 1);
    EXPECT_LT(step(lines - 1, 0), 2 * typical + 2) << "typical step " << typical;
}

INSTANTIATE_TEST_SUITE_P(Pictures, TileablePictureTest,
                         ::testing::Values(SeamCase{"sky.jpg", false}, SeamCase{"clouds.jpg", false},
                                           SeamCase{"clouds.jpg", true}));

// The dome maps the picture's bottom row (the first row OpenGL sees) to the
// horizon: pale there, deep blue towards the zenith at the top.
TEST(Sky, IsPaleAtTheHorizonAndDeepBlueAboveIt) {
    const Picture sky = load("sky.jpg");
    ASSERT_TRUE(sky.loaded);
    const int w = sky.width, h = sky.height;
    const double horizonRed = sky.mean(0, 0, h - 16, w, h), zenithRed = sky.mean(0, 0, 0, w, 16);
    EXPECT_GT(horizonRed, zenithRed + 60);
    EXPECT_GT(sky.mean(2, 0, 0, w, 16), zenithRed + 60) << "the zenith is not blue";
}

// Lens-flare sprites and the flash are added turning and scaled: each must be
// bright somewhere and fade to black before the edge of its square.
class AdditiveSpriteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AdditiveSpriteTest, IsBrightInsideAndBlackAtItsEdge) {
    const Picture p = load(GetParam());
    ASSERT_TRUE(p.loaded);
    int brightest = 0, edge = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            const int v = std::max({q[0], q[1], q[2]});
            brightest = std::max(brightest, v);
            if (x < 3 || y < 3 || x >= p.width - 3 || y >= p.height - 3)
                edge = std::max(edge, v);
        }
    }
    EXPECT_GE(brightest, 150);
    EXPECT_LE(edge, 8);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AdditiveSpriteTest,
                         ::testing::Values("flash.jpg", "flare1.jpg", "flare2.jpg", "streaks.jpg", "halo.jpg",
                                           "rays.jpg", "sun.jpg"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// The reticle, the emblem and the birds are added over dark or blue pictures
// by their alpha: light wherever they show, soft at their edges, and clear
// over most of their square.
class AlphaSpriteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AlphaSpriteTest, IsLightWhereItShowsWithSoftEdgesOnAClearGround) {
    const Picture p = load(GetParam());
    ASSERT_TRUE(p.loaded);
    long clear = 0, soft = 0, shown = 0, dark = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            if (q[3] == 0)
                ++clear;
            if (q[3] > 0 && q[3] < 255)
                ++soft;
            if (q[3] >= 128) {
                ++shown;
                if (std::min({q[0], q[1], q[2]}) < 200)
                    ++dark;
            }
        }
    }
    const long pixels = static_cast<long>(p.width) * p.height;
    EXPECT_GT(clear, pixels / 2);
    EXPECT_GT(shown, pixels / 200);
    EXPECT_GT(soft, shown / 10) << "hard edges";
    EXPECT_EQ(dark, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AlphaSpriteTest, ::testing::Values("form.png", "bb.png", "birds.png"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
