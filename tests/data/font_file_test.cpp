// The two TrueType faces the build copies into data/: the caption face at 56
// points and the readout face at 14 points, whose hexadecimal grid needs
// columns that line up.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <gtest/gtest.h>

#include <string>

namespace {

struct FontCase {
    const char* file;
    bool fixedWidth;
    const char* characters;  // what the demo draws with it
};

class FontFileTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFileTest, IsAScalableTrueTypeFaceWithEveryCharacterTheDemoDraws) {
    const FontCase& font = GetParam();
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    const std::string path = std::string("data/") + font.file;
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path << " is missing or unreadable";
    EXPECT_STREQ(FT_Get_Font_Format(face), "TrueType");
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    EXPECT_EQ(static_cast<bool>(FT_IS_FIXED_WIDTH(face)), font.fixedWidth);
    for (const char* c = font.characters; *c; ++c) {
        EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)), 0u) << "no glyph for '" << *c << "'";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontFileTest,
    ::testing::Values(FontCase{"big_font.ttf", false,
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:'-"},
                      FontCase{"small_font.ttf", true, "0123456789ABCDEF"}),
    [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

}  // namespace
