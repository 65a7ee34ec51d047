// The mouse cursor's shape and the desktop size, through the OS layer.
#include "graphics/graphics.h"
#include "graphics/render_types.h"
#include "platform/platform.h"

namespace {

// The OS layer cannot report the shape it shows, so the last kind set is kept
// here; the window starts with the arrow.
int currentCursorKind = CURSOR_ARROW;

}  // namespace

int Graphics::setSystemCursor(int kind) {
    platform::CursorKind shape = platform::CursorKind::Arrow;
    if (kind == CURSOR_WAIT) {
        shape = platform::CursorKind::Wait;
    } else if (kind == CURSOR_BUSY) {
        shape = platform::CursorKind::WaitArrow;
    } else {
        kind = CURSOR_ARROW;
    }
    platform::os().setCursor(shape);
    const int previous = currentCursorKind;
    currentCursorKind = kind;
    return previous;
}

void Graphics::setResourceCursor(int resourceId) {
    if (resourceId <= 0) {
        return;
    }
    platform::Os& os = platform::os();
    if (const platform::Icon* image = os.loadIcon(resourceId)) {
        os.setImageCursor(*image, image->width / 2, image->height / 2);
    }
}

void Graphics::getScreenSize(int& width, int& height) const { platform::os().screenSize(width, height); }
