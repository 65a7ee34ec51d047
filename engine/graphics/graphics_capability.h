// One on/off switch for an OpenGL capability, shared by the render-state files.
#pragma once

#include <GL/gl.h>

namespace graphics_detail {

inline void setCapability(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace graphics_detail
