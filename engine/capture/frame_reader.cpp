#include "frame_reader.h"

#include <SDL.h>

#include <GL/gl.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

// llvmpipe keeps its colour buffers as B8G8R8A8: this order is a plain copy
// (0.2 ms for 1024 x 768, against 0.8 ms for RGBA).
constexpr GLenum READ_FORMAT = GL_BGRA;

}  // namespace

const char* FrameReader::pixelFormat() { return "bgra"; }

void FrameReader::drawableSize(int& width, int& height) {
    width = height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

void FrameReader::read(int width, int height, std::vector<std::uint8_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, READ_FORMAT, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPopClientAttrib();
}
