// The machine's floor for a frame: the cost on this rasteriser of touching the
// same pixels as simply as OpenGL allows. Filled pixels become full-screen
// quads (and one partial quad) with a small texture, without and with
// blending; line pixels become one-pixel horizontal lines across the screen;
// copied pixels become copies of whole screen rows into a texture; cleared
// screens stay clears. Measured in
// the current context like a demo frame: the drawing, glFinish, the swap.
#pragma once

#include <functional>

#include "fragment_counter.h"

class FillFloor {
public:
    // `swap` presents the frame as the demo's frames are presented.
    FillFloor(int width, int height, std::function<void()> swap);
    ~FillFloor();
    FillFloor(const FillFloor&) = delete;
    FillFloor& operator=(const FillFloor&) = delete;

    struct Cost {
        double wallMs;
        double processCpuMs;
    };
    // Medians per frame over `repeats` frames of `work`.
    Cost frameCost(const FrameWork& work, int repeats);

private:
    void prepare();
    void fill(double pixels, bool blended);
    void lines(double pixels);
    void copies(double pixels);
    void clears(double pixels);
    void draw(const FrameWork& work);

    int width_;
    int height_;
    std::function<void()> swap_;
    unsigned picture_ = 0;
    unsigned target_ = 0;
};
