// Reads finished frames out of the back buffer of the current GL context,
// leaving the context's state as it found it (the demo never clears and
// keeps drawing on the back buffer, so nothing else is touched). Rows come
// bottom row first, 4 bytes per pixel in the order `pixelFormat` names for
// ffmpeg.
//
// A read is started when a frame is finished and its pixels are taken one
// frame later: the copy goes into a pixel buffer object, which the renderer
// fills after the frame's own drawing, while the program already goes on
// with the next frame. Taking the pixels at once would hold the program
// until the renderer had finished the whole frame. Two buffers take turns:
// the frame before is taken only once the copy of this one is under way, so
// that taking it never waits for this frame's drawing.
// Without pixel buffer objects (before OpenGL 2.1) every read waits, as it
// must.
#pragma once

#include <cstdint>
#include <vector>

class FrameReader {
public:
    // ffmpeg's name for the layout of the pixels read.
    static const char* pixelFormat();

    // The size of the current window's drawable.
    static void drawableSize(int& width, int& height);

    FrameReader() = default;
    // Makes no GL call: release() must have run while the context lived.
    ~FrameReader() = default;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // Starts reading the frame in the back buffer, width x height pixels;
    // all frames read have the same size. At most two frames may wait to be
    // taken: with two waiting, take one first.
    void start(int width, int height);
    // Frames started and not yet taken.
    int waiting() const { return static_cast<int>(started_ - taken_); }
    // Fills `pixels` with the oldest frame waiting, which may wait for the
    // renderer to finish it; false if its pixels could not be had.
    bool take(std::vector<std::uint8_t>& pixels);
    // Frees the GL buffers, forgetting the frames not taken. The context
    // they were made in must be current.
    void release();

    static constexpr int MOST_WAITING = 2;

private:
    std::size_t frameBytes() const;
    bool makeBuffers();

    bool triedBuffers_ = false;
    bool haveBuffers_ = false;
    // Frame k goes through slot k % MOST_WAITING.
    unsigned buffers_[MOST_WAITING] = {};
    // Without buffers a frame is read at once and kept here until taken.
    std::vector<std::uint8_t> direct_[MOST_WAITING];
    std::uint64_t started_ = 0;
    std::uint64_t taken_ = 0;
    int width_ = 0;
    int height_ = 0;
};
