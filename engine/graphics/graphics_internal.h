// Module-wide state of the Graphics module, shared by its graphics_*.cpp files.
// No other module includes it; only the Graphics module's own white-box tests
// read it. One window and context per process.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

namespace graphics_detail {

// Set by a successful construction, cleared by destruction.
extern bool created;

// Drawable size in pixels: from the constructor and from every resize.
extern unsigned screenWidth;
extern unsigned screenHeight;

// Used by the sphere primitive.
extern GLUquadric* quadric;

// Entry points fetched at run time; null when absent.
using BlendEquationFn = void (*)(GLenum);
using PointParameterfFn = void (*)(GLenum, GLfloat);
using PointParameterfvFn = void (*)(GLenum, const GLfloat*);
using ActiveTextureFn = void (*)(GLenum);
using MultiTexCoord2fFn = void (*)(GLenum, GLfloat, GLfloat);
using LockArraysFn = void (*)(GLint, GLsizei);
using UnlockArraysFn = void (*)();
extern BlendEquationFn glBlendEquationFn;
extern PointParameterfFn glPointParameterfFn;
extern PointParameterfvFn glPointParameterfvFn;
extern ActiveTextureFn glActiveTextureFn;
extern MultiTexCoord2fFn glMultiTexCoord2fFn;
extern ActiveTextureFn glClientActiveTextureFn;
extern LockArraysFn glLockArraysFn;
extern UnlockArraysFn glUnlockArraysFn;

}  // namespace graphics_detail
