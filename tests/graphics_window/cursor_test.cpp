// Cursors made from the program's built-in images: which resource ids change
// the cursor, where the hot spot goes, and that the SDL layer really makes one.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics.h"
#include "support/recorded_dialogs_os.h"

namespace {

struct ImageCursor {
    int width;
    int height;
    int hotX;
    int hotY;
};

class CursorOs : public RecordedDialogsOs {
public:
    std::vector<ImageCursor> imageCursors;

    bool setImageCursor(const platform::Icon& image, int hotX, int hotY) override {
        imageCursors.push_back({image.width, image.height, hotX, hotY});
        return true;
    }
};

TEST(ResourceCursorTest, OnlyAnIdWithABuiltInImageChangesTheCursor) {
    CursorOs os;
    Graphics graphics;
    for (const int id : {0, -5, 7, 101}) {
        graphics.setResourceCursor(id);
        EXPECT_TRUE(os.imageCursors.empty()) << "id " << id;
    }
    graphics.setResourceCursor(platform::APPLICATION_ICON);
    ASSERT_EQ(os.imageCursors.size(), 1u);
    EXPECT_EQ(os.imageCursors[0].width, 32);
    EXPECT_EQ(os.imageCursors[0].height, 32);
    EXPECT_EQ(os.imageCursors[0].hotX, 16);
    EXPECT_EQ(os.imageCursors[0].hotY, 16);
}

TEST(ResourceCursorTest, TheSdlLayerMakesAColourCursorFromTheImage) {
    RecordedDialogsOs os;
    const platform::Icon* image = os.loadIcon(platform::APPLICATION_ICON);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(os.setImageCursor(*image, 16, 16));
    // Replacing it frees the first one and shows the next.
    EXPECT_TRUE(os.setImageCursor(*image, 0, 0));
    os.setCursor(platform::CursorKind::Arrow);
}

}  // namespace
