// How many pixels a frame touches, by kind: filled without blending, filled
// with blending, drawn as lines (GL_LINES or polygons in line mode), and
// copied from the screen into textures. The fill floor draws the same amounts
// as simply as OpenGL allows.
//
// The demo is not changed for this: this program defines glBegin, glCallList,
// glClear, glCopyTexImage2D and glCopyTexSubImage2D itself, so the engine's calls come
// here first and are passed on to the real ones. While counting, each draw
// call is put under a GL_SAMPLES_PASSED query for its kind (nothing is depth
// tested in the demo, so every rasterised fragment passes), copies add up
// their rectangles and colour clears the viewport's. The queries cost the rasteriser a little: counted frames
// are not timed.
#pragma once

#include <cstdint>

struct FrameWork {
    double opaquePixels = 0;
    double blendedPixels = 0;
    double linePixels = 0;
    double copiedPixels = 0;
    double clearedPixels = 0;
};

namespace fragment_counter {

// Call with the context current, before counting.
bool init();
// Counting starts for the draw calls that follow.
void begin();
// Ends the frame's queries, waits for them and returns the frame's work.
FrameWork end();

}  // namespace fragment_counter
