// Point size and point sprites. The sprite parameters go through the
// point-parameter entry points fetched when the context was made.
#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/graphics.h"
#include "graphics/graphics_capability.h"
#include "graphics/graphics_internal.h"

namespace {

// Sprites shrink very slightly with distance unless told otherwise.
constexpr float DEFAULT_ATTENUATION[3] = {0.0f, 0.0f, -0.00001f};
constexpr GLfloat FADE_THRESHOLD = 0.5f;
constexpr GLfloat MIN_SIZE = 0.1f;

}  // namespace

void Graphics::setPointSize(float size) { glPointSize(size); }

void Graphics::enablePointSprites(bool on) { graphics_detail::setCapability(GL_POINT_SPRITE_ARB, on); }

void Graphics::setPointSprites(float maxSize, const Vector3& attenuation) {
    using graphics_detail::glPointParameterfFn;
    using graphics_detail::glPointParameterfvFn;
    if (glPointParameterfFn != nullptr && glPointParameterfvFn != nullptr) {
        const GLfloat coefficients[3] = {attenuation.x, attenuation.y, attenuation.z};
        glPointParameterfvFn(GL_POINT_DISTANCE_ATTENUATION, coefficients);
        GLfloat driverMax = maxSize;
        glGetFloatv(GL_POINT_SIZE_MAX, &driverMax);
        glPointParameterfFn(GL_POINT_FADE_THRESHOLD_SIZE, FADE_THRESHOLD);
        glPointParameterfFn(GL_POINT_SIZE_MIN, MIN_SIZE);
        glPointParameterfFn(GL_POINT_SIZE_MAX, std::min(maxSize, driverMax));
    }
    glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);
    glEnable(GL_POINT_SPRITE_ARB);
}

void Graphics::setPointSprites(float maxSize) {
    setPointSprites(maxSize, Vector3(DEFAULT_ATTENUATION[0], DEFAULT_ATTENUATION[1], DEFAULT_ATTENUATION[2]));
}
