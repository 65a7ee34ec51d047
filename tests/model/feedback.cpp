/*
 * Renders a caller's drawing in GL feedback mode under a fixed orthographic view and turns the
 * returned token stream into primitives. captureFeedback resets the viewport and both matrices,
 * runs the callback between two glRenderMode calls, then walks the buffer, using readVertex to map
 * window coordinates back to object units. Culling is disabled, so back faces are captured too.
 */
#include "feedback.h"

#include <GL/gl.h>

namespace {

constexpr float HALF_SPAN = 20.0f;
constexpr int VIEWPORT = 400;
// GL_3D_COLOR_TEXTURE writes x, y, z, four colour values and four texture coordinates per vertex;
// readVertex keeps only s and t of the last four.
constexpr int FLOATS_PER_VERTEX = 3 + 4 + 4;

FeedbackVertex readVertex(const float* f) {
    // 40 object units over 400 pixels gives 0.1, so window x 300 reads back as 10. Depth 0..1 maps
    // onto z 20..-20, so depth 0.25 reads back as z 10.
    const float scale = 2.0f * HALF_SPAN / VIEWPORT;
    return {f[0] * scale - HALF_SPAN,
            f[1] * scale - HALF_SPAN,
            HALF_SPAN - 2.0f * HALF_SPAN * f[2],
            f[3],
            f[4],
            f[5],
            f[6],
            f[7],
            f[8]};
}

}  // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    std::vector<float> buffer(1 << 20);
    glViewport(0, 0, VIEWPORT, VIEWPORT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-HALF_SPAN, HALF_SPAN, -HALF_SPAN, HALF_SPAN, -HALF_SPAN, HALF_SPAN);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<FeedbackPrimitive> primitives;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        int count = 0;
        bool line = false;
        if (token == GL_POLYGON_TOKEN) {
            count = static_cast<int>(buffer[i++]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
            line = true;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            // Points and pixel tokens become one-vertex primitives with line left false.
            count = 1;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        }
        FeedbackPrimitive primitive{line, {}};
        for (int k = 0; k < count; ++k, i += FLOATS_PER_VERTEX) {
            primitive.vertices.push_back(readVertex(&buffer[i]));
        }
        primitives.push_back(primitive);
    }
    return primitives;
}
