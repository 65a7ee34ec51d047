/*
 * Draws a synthetic frame that touches given pixel counts in the plainest OpenGL form, and times
 * it. The constructor makes a noise texture to draw with and a 1024-square texture to copy into.
 * draw resets GL state through prepare, then issues copies, clears, opaque fills, blended fills
 * and lines in that order. frameCost repeats draw, glFinish and the swap, and returns the median
 * wall and process CPU times.
 */
#include "fill_floor.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "bench_clock.h"
#include "sample_stats.h"

namespace {

constexpr int PICTURE_SIZE = 256;
constexpr int TARGET_SIZE = 1024;

}  // namespace

FillFloor::FillFloor(int width, int height, std::function<void()> swap)
    : width_(width), height_(height), swap_(std::move(swap)) {
    // Noise, so that nothing about the texels is special.
    std::vector<std::uint8_t> texels(PICTURE_SIZE * PICTURE_SIZE * 4);
    // A fixed seed with a linear congruential step gives the same texels on every run, using the
    // top byte of each step.
    std::uint32_t seed = 12345;
    for (std::uint8_t& t : texels) {
        seed = seed * 1103515245u + 12345u;
        t = static_cast<std::uint8_t>(seed >> 24);
    }
    glGenTextures(1, &picture_);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PICTURE_SIZE, PICTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenTextures(1, &target_);
    glBindTexture(GL_TEXTURE_2D, target_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Allocated without data because it only receives copies; at 1024 square it holds whole rows
    // of a 1024 x 768 screen.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TARGET_SIZE, TARGET_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

FillFloor::~FillFloor() {
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &target_);
}

// Whatever the demo left behind is switched off: nothing but the texture
// and, for blended layers, the blend may cost anything.
void FillFloor::prepare() {
    const GLenum off[] = {GL_DEPTH_TEST,   GL_LIGHTING,         GL_FOG,           GL_CULL_FACE,     GL_ALPHA_TEST,
                          GL_SCISSOR_TEST, GL_STENCIL_TEST,     GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_COLOR_MATERIAL,
                          GL_DITHER,       GL_TEXTURE_CUBE_MAP, GL_LINE_SMOOTH,   GL_BLEND};
    for (GLenum capability : off) {
        glDisable(capability);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top-left origin with y growing downwards and one unit per pixel, so the quads and lines
    // below are given in pixels.
    glOrtho(0.0, width_, height_, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Under GL_MODULATE, half alpha makes the blended layers actually mix with what is beneath
    // them.
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
}

void FillFloor::fill(double pixels, bool blended) {
    if (pixels <= 0) {
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, picture_);
    if (blended) {
        glEnable(GL_BLEND);
    }
    const double screen = static_cast<double>(width_) * height_;
    double left = pixels;
    glBegin(GL_QUADS);
    while (left > 0) {
        // Whole screens while at least one screen is left, then one quad of the remaining rows:
        // 2.5 screens at 1024 x 768 give two full quads and one quad 384 rows high.
        const double rows = left >= screen ? height_ : left / width_;
        const auto h = static_cast<float>(rows);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(0, 1);
        glVertex2f(0, h);
        glTexCoord2f(1, 1);
        glVertex2f(static_cast<float>(width_), h);
        glTexCoord2f(1, 0);
        glVertex2f(static_cast<float>(width_), 0);
        left -= screen;
    }
    glEnd();
    // Blend is switched off again every time, so the next fill starts opaque.
    glDisable(GL_BLEND);
}

void FillFloor::lines(double pixels) {
    // Rounded to whole one-pixel lines of screen width: 3072 pixels at width 1024 give 3 lines.
    const auto count = static_cast<long>(pixels / width_ + 0.5);
    if (count <= 0) {
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    for (long i = 0; i < count; ++i) {
        // The half pixel puts each line on a row's centre; after height lines the rows wrap back
        // to the top.
        const float y = static_cast<float>(i % height_) + 0.5f;
        glVertex2f(0.0f, y);
        glVertex2f(static_cast<float>(width_), y);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void FillFloor::copies(double pixels) {
    glBindTexture(GL_TEXTURE_2D, target_);
    double left = pixels;
    while (left >= 1.0) {
        // A partial remainder rounds up to whole rows: 1500 pixels at width 1024 copy 2 rows,
        // after which left goes negative and the loop ends.
        const int rows = left >= static_cast<double>(width_) * height_ ? height_ : static_cast<int>(left / width_) + 1;
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, rows);
        left -= static_cast<double>(width_) * rows;
    }
}

void FillFloor::clears(double pixels) {
    // Rounded to the nearest whole screen, so 0.4 screens give no clear and 1.6 screens give two.
    const auto count = static_cast<long>(pixels / (static_cast<double>(width_) * height_) + 0.5);
    for (long i = 0; i < count; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// In the demo's order: copies of what is already there, then the layers.
void FillFloor::draw(const FrameWork& work) {
    prepare();
    copies(work.copiedPixels);
    clears(work.clearedPixels);
    fill(work.opaquePixels, false);
    fill(work.blendedPixels, true);
    lines(work.linePixels);
}

FillFloor::Cost FillFloor::frameCost(const FrameWork& work, int repeats) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < repeats; ++i) {
        const double start = bench_clock::wallMs();
        const double cpuStart = bench_clock::processCpuMs();
        draw(work);
        glFinish();
        swap_();
        wall.push_back(bench_clock::wallMs() - start);
        cpu.push_back(bench_clock::processCpuMs() - cpuStart);
    }
    return {sample_stats::median(wall), sample_stats::median(cpu)};
}
