#include "frame_reader.h"

#include <SDL.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// llvmpipe keeps its colour buffers as B8G8R8A8: this order is a plain copy
// (0.2 ms for 1024 x 768, against 0.8 ms for RGBA).
constexpr GLenum READ_FORMAT = GL_BGRA;

constexpr const char* PIXEL_BUFFERS_VARIABLE = "OSTREL_CAPTURE_PIXEL_BUFFERS";
// Renderers, as GL_RENDERER names them, that fill a pixel buffer on the
// processor at glReadPixels, after waiting for the frame (measured with
// Mesa 22.3's llvmpipe: the read into a buffer waits as long as into memory).
constexpr const char* SOFTWARE_RASTERISERS[] = {"llvmpipe", "softpipe", "swrast"};

// The buffer-object calls, core since OpenGL 1.5 (pixel buffers since 2.1):
// looked up at run time, as the program links OpenGL 1.x only.
struct BufferCalls {
    PFNGLGENBUFFERSPROC gen = nullptr;
    PFNGLDELETEBUFFERSPROC remove = nullptr;
    PFNGLBINDBUFFERPROC bind = nullptr;
    PFNGLBUFFERDATAPROC data = nullptr;
    PFNGLMAPBUFFERPROC map = nullptr;
    PFNGLUNMAPBUFFERPROC unmap = nullptr;

    bool complete() const { return gen && remove && bind && data && map && unmap; }
};

template <typename Call>
void lookUp(Call& call, const char* name) {
    call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
}

// The core names, or the extension's with its suffix.
void lookUpAll(BufferCalls& calls, const std::string& suffix) {
    lookUp(calls.gen, ("glGenBuffers" + suffix).c_str());
    lookUp(calls.remove, ("glDeleteBuffers" + suffix).c_str());
    lookUp(calls.bind, ("glBindBuffer" + suffix).c_str());
    lookUp(calls.data, ("glBufferData" + suffix).c_str());
    lookUp(calls.map, ("glMapBuffer" + suffix).c_str());
    lookUp(calls.unmap, ("glUnmapBuffer" + suffix).c_str());
}

BufferCalls bufferCalls() {
    BufferCalls calls;
    int major = 0;
    int minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool core = version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
                      (major > 2 || (major == 2 && minor >= 1));
    if (core) {
        lookUpAll(calls, "");
    } else if (extensions != nullptr && std::strstr(extensions, "GL_ARB_pixel_buffer_object") != nullptr) {
        lookUpAll(calls, "ARB");
    }
    return calls;
}

BufferCalls& gl() {
    static BufferCalls calls;
    return calls;
}

// Packs rows tightly from the back buffer, and puts back afterwards what
// the program had set: the pixel-store state, the read buffer and the
// pixel buffer bound for packing.
class PackState {
public:
    explicit PackState(bool withBuffers) : withBuffers_(withBuffers) {
        glGetIntegerv(GL_READ_BUFFER, &readBuffer_);
        if (withBuffers_) {
            glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer_);
        }
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
        glReadBuffer(GL_BACK);
    }
    ~PackState() {
        glReadBuffer(static_cast<GLenum>(readBuffer_));
        glPopClientAttrib();
        if (withBuffers_) {
            gl().bind(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer_));
        }
    }
    PackState(const PackState&) = delete;
    PackState& operator=(const PackState&) = delete;

private:
    const bool withBuffers_;
    GLint readBuffer_ = GL_BACK;
    GLint packBuffer_ = 0;
};

}  // namespace

const char* FrameReader::pixelFormat() { return "bgra"; }

void FrameReader::drawableSize(int& width, int& height) {
    width = height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

std::size_t FrameReader::frameBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

bool FrameReader::wantBuffers() const {
    if (const char* choice = std::getenv(PIXEL_BUFFERS_VARIABLE); choice != nullptr && *choice != '\0') {
        return std::strcmp(choice, "0") != 0;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) {
        return false;
    }
    for (const char* software : SOFTWARE_RASTERISERS) {
        if (std::strstr(renderer, software) != nullptr) {
            return false;
        }
    }
    return true;
}

bool FrameReader::makeBuffers() {
    triedBuffers_ = true;
    if (!wantBuffers()) {
        return false;
    }
    gl() = bufferCalls();
    if (!gl().complete()) {
        return false;
    }
    // Errors the program left pending are not ours to judge by.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint bound = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    gl().gen(MOST_WAITING, buffers_);
    for (const unsigned buffer : buffers_) {
        gl().bind(GL_PIXEL_PACK_BUFFER, buffer);
        gl().data(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes()), nullptr, GL_STREAM_READ);
    }
    gl().bind(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(bound));
    if (glGetError() != GL_NO_ERROR) {
        gl().remove(MOST_WAITING, buffers_);
        return false;
    }
    return true;
}

void FrameReader::start(int width, int height) {
    if (!triedBuffers_) {
        width_ = width;
        height_ = height;
        haveBuffers_ = makeBuffers();
    }
    if (haveBuffers_) {
        PackState state(true);
        gl().bind(GL_PIXEL_PACK_BUFFER, buffers_[started_ % MOST_WAITING]);
        glReadPixels(0, 0, width_, height_, READ_FORMAT, GL_UNSIGNED_BYTE, nullptr);
        // The copy is queued behind the frame's drawing: set the renderer
        // on it now rather than when the next frame's drawing fills a batch.
        glFlush();
    }
    ++started_;
}

bool FrameReader::take(std::vector<std::uint8_t>& pixels) {
    const std::size_t slot = taken_ % MOST_WAITING;
    ++taken_;
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    pixels.resize(frameBytes());
    if (!haveBuffers_) {
        PackState state(false);
        glReadPixels(0, 0, width_, height_, READ_FORMAT, GL_UNSIGNED_BYTE, pixels.data());
        return true;
    }
    GLint bound = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    gl().bind(GL_PIXEL_PACK_BUFFER, buffers_[slot]);
    const void* mapped = gl().map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (mapped != nullptr) {
        std::memcpy(pixels.data(), mapped, pixels.size());
    }
    // False when the buffer's content was lost while it was mapped.
    const bool intact = mapped != nullptr && gl().unmap(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    gl().bind(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(bound));
    return intact;
}

void FrameReader::release() {
    // Buffers of a context already gone went with it.
    if (haveBuffers_ && SDL_GL_GetCurrentContext() != nullptr) {
        gl().remove(MOST_WAITING, buffers_);
    }
    haveBuffers_ = false;
    triedBuffers_ = false;
    taken_ = started_;
}
