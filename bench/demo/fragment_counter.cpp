/*
 * Replaces five OpenGL entry points so that calls made in this program are counted before they are
 * forwarded to the library's versions. Between begin and end, draws run under GL_SAMPLES_PASSED
 * queries grouped by kind, with a new query only when the kind changes. Copies and colour clears
 * add their pixel areas to the same shared state. init must run with a context current before
 * begin; end closes the open query, waits for each result and sums the samples by kind.
 */
#include "fragment_counter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <dlfcn.h>

#include <vector>

namespace {

enum class Kind { None, Opaque, Blended, Line };

using BeginFn = void (*)(GLenum);
using CallListFn = void (*)(GLuint);
using ClearFn = void (*)(GLbitfield);
using CopyImageFn = void (*)(GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint);
using CopySubImageFn = void (*)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei);

template <typename Fn>
Fn next(const char* name) {
    // RTLD_NEXT finds the next definition after this one in load order, which is the GL library's,
    // so the forwarding below does not call itself.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

const BeginFn realBegin = next<BeginFn>("glBegin");
const CallListFn realCallList = next<CallListFn>("glCallList");
const ClearFn realClear = next<ClearFn>("glClear");
const CopyImageFn realCopyImage = next<CopyImageFn>("glCopyTexImage2D");
const CopySubImageFn realCopySubImage = next<CopySubImageFn>("glCopyTexSubImage2D");

// These come from the context through SDL in init, so they stay null until init has run.
PFNGLGENQUERIESPROC genQueries = nullptr;
PFNGLBEGINQUERYPROC beginQuery = nullptr;
PFNGLENDQUERYPROC endQuery = nullptr;
PFNGLGETQUERYOBJECTUIVPROC queryResult = nullptr;

struct Counter {
    bool counting = false;
    Kind active = Kind::None;
    // Query ids are kept across frames; each frame uses them from index 0 and creates a new one
    // only when every id is already in use.
    std::vector<GLuint> pool;
    std::vector<Kind> used;  // the kind of pool[i] for the queries of this frame
    double copied = 0;
    double cleared = 0;
} state;

bool isLineMode(GLenum primitive) {
    if (primitive == GL_LINES || primitive == GL_LINE_STRIP || primitive == GL_LINE_LOOP) {
        return true;
    }
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    // Polygons count as lines when the front-face polygon mode is GL_LINE; points never do.
    return primitive != GL_POINTS && modes[0] == GL_LINE;
}

// Lists are polygons as far as the kind goes: the polygon mode decides.
void switchTo(GLenum primitive) {
    const Kind kind = isLineMode(primitive) ? Kind::Line : glIsEnabled(GL_BLEND) != 0 ? Kind::Blended : Kind::Opaque;
    // Consecutive draws of the same kind share one query, so opaque, opaque, blended, opaque uses
    // three queries.
    if (kind == state.active) {
        return;
    }
    if (state.active != Kind::None) {
        endQuery(GL_SAMPLES_PASSED);
    }
    if (state.used.size() == state.pool.size()) {
        GLuint id = 0;
        genQueries(1, &id);
        state.pool.push_back(id);
    }
    beginQuery(GL_SAMPLES_PASSED, state.pool[state.used.size()]);
    state.used.push_back(kind);
    state.active = kind;
}

}  // namespace

extern "C" {

void glBegin(GLenum mode) {
    if (state.counting) {
        // The query is switched before realBegin because query and state-query calls are not
        // allowed between glBegin and glEnd.
        switchTo(mode);
    }
    realBegin(mode);
}

void glCallList(GLuint list) {
    if (state.counting) {
        switchTo(GL_TRIANGLES);
    }
    realCallList(list);
}

void glClear(GLbitfield mask) {
    // A colour clear counts the viewport's area, for example 786432 for a 1024 x 768 viewport.
    if (state.counting && (mask & GL_COLOR_BUFFER_BIT) != 0) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        state.cleared += static_cast<double>(viewport[2]) * viewport[3];
    }
    realClear(mask);
}

void glCopyTexImage2D(GLenum target, GLint level, GLenum format, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLint border) {
    if (state.counting) {
        state.copied += static_cast<double>(width) * height;
    }
    realCopyImage(target, level, format, x, y, width, height, border);
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height) {
    if (state.counting) {
        state.copied += static_cast<double>(width) * height;
    }
    realCopySubImage(target, level, xoffset, yoffset, x, y, width, height);
}

}  // extern "C"

namespace fragment_counter {

bool init() {
    genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
    beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
    endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
    queryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    // True only if all nine function pointers were found.
    return realBegin && realCallList && realClear && realCopyImage && realCopySubImage && genQueries && beginQuery &&
           endQuery && queryResult;
}

void begin() {
    state.counting = true;
    state.active = Kind::None;
    state.used.clear();
    state.copied = 0;
    state.cleared = 0;
}

FrameWork end() {
    FrameWork work;
    if (state.active != Kind::None) {
        endQuery(GL_SAMPLES_PASSED);
    }
    state.counting = false;
    state.active = Kind::None;
    for (std::size_t i = 0; i < state.used.size(); ++i) {
        GLuint samples = 0;
        // GL_QUERY_RESULT blocks until the rasteriser has finished the draws that the query
        // covers.
        queryResult(state.pool[i], GL_QUERY_RESULT, &samples);
        switch (state.used[i]) {
        case Kind::Opaque: work.opaquePixels += samples; break;
        case Kind::Blended: work.blendedPixels += samples; break;
        case Kind::Line: work.linePixels += samples; break;
        case Kind::None: break;
        }
    }
    work.copiedPixels = state.copied;
    work.clearedPixels = state.cleared;
    return work;
}

}  // namespace fragment_counter
