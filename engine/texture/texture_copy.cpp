// Frame-buffer copies into a texture. Positions are measured from the top of
// the drawable, like the rest of the engine's 2D work, and turned into
// OpenGL's bottom-up window coordinates with the drawable height the Graphics
// module reports.
#include <GL/gl.h>

#include "graphics/graphics.h"
#include "texture/texture.h"

void Texture::copyFromScreen(int x, int y, int width, int height) {
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    if (width <= 0) {
        width = 1;
    }
    if (height <= 0) {
        height = 1;
    }
    // The rectangle's lower edge counted from the bottom of the drawable.
    const int bottom = static_cast<int>(drawableHeight()) - y - height;
    if (cubeMap) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, id);
        for (int face = 0; face < 6; ++face) {
            glCopyTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, x, bottom, width, height, 0);
        }
        return;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, bottom, width, height, 0);
}

void Texture::copyFromScreenSub(int width, int height) {
    glBindTexture(GL_TEXTURE_2D, id);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
}
