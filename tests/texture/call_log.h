// Counts the texture calls the engine makes. The definitions in call_log.cpp
// take the place of the OpenGL, GLU and DevIL functions for everything linked
// into this test program and pass each call on to the real library.
#pragma once

#include <GL/gl.h>

struct CallLog {
    int generatedTextures = 0;
    int deletedTextures = 0;
    GLuint lastTexture = 0;
    unsigned lastImage = 0;
    int generatedImages = 0;
    // Makes gluBuild2DMipmaps report running out of memory without building.
    bool failMipmaps = false;
};

CallLog& callLog();
