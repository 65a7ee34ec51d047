/*
 * Replaces glGenTextures, glDeleteTextures, gluBuild2DMipmaps and ilGenImages with hooks that
 * update the shared CallLog and forward each call to the next definition in the dynamic linker's
 * lookup order. Each hook looks that definition up once, on its first call, and keeps it in a
 * function-local static.
 */
#include "call_log.h"

#include <dlfcn.h>

#include <GL/glu.h>
#include <IL/il.h>

// Created on first use, so a hook called before main still finds it.
CallLog& callLog() {
    static CallLog log;
    return log;
}

namespace {

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glGenTextures(GLsizei n, GLuint* textures) {
    static const auto real = next<void (*)(GLsizei, GLuint*)>("glGenTextures");
    real(n, textures);
    callLog().generatedTextures += n;
    if (n > 0) {
        callLog().lastTexture = textures[n - 1];
    }
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    static const auto real = next<void (*)(GLsizei, const GLuint*)>("glDeleteTextures");
    callLog().deletedTextures += n;
    real(n, textures);
}

GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* data) {
    static const auto real =
        next<GLint (*)(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)>("gluBuild2DMipmaps");
    // With failMipmaps set, no mipmaps are built and the real function is never called.
    if (callLog().failMipmaps) {
        return GLU_OUT_OF_MEMORY;
    }
    return real(target, internalFormat, width, height, format, type, data);
}

void ilGenImages(ILsizei num, ILuint* images) {
    static const auto real = next<void (*)(ILsizei, ILuint*)>("ilGenImages");
    real(num, images);
    callLog().generatedImages += num;
    if (num > 0) {
        callLog().lastImage = images[num - 1];
    }
}

}  // extern "C"
