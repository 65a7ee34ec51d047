// Reads finished frames out of the back buffer of the current GL context,
// leaving the context's state as it found it (the demo never clears and
// keeps drawing on the back buffer, so nothing else is touched). Rows come
// bottom row first, 4 bytes per pixel in the order `pixelFormat` names for
// ffmpeg.
//
// A read is started when a frame is finished. Where the driver can fill a
// pixel buffer object behind the frame's drawing, the pixels are taken one
// frame later, while the program already draws the next frame: taking them
// at once would hold it until the renderer had finished the whole frame.
// Two buffers take turns: the frame before is taken only once the copy of
// this one is under way, so that taking it never waits for this frame's
// drawing. A software rasteriser (llvmpipe, softpipe) fills a pixel buffer
// on the processor at the read, waiting for the frame as a plain read does:
// there the buffers would only cost memory and a copy, so each frame is
// read at once into the caller's memory. OSTREL_CAPTURE_PIXEL_BUFFERS=1 or
// 0 in the environment overrides the choice (for tests and measurements).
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
    // all frames read have the same size. At most MOST_WAITING frames may
    // wait to be taken.
    void start(int width, int height);
    // Frames started and not yet taken.
    int waiting() const { return static_cast<int>(started_ - taken_); }
    // How many frames may be left waiting while the program draws on: 1
    // with pixel buffers, else 0 (the frame must be taken before anything
    // is drawn over it).
    int lag() const { return haveBuffers_ ? 1 : 0; }
    // Fills `pixels` with the oldest frame waiting, which may wait for the
    // renderer to finish it; false if its pixels could not be had.
    bool take(std::vector<std::uint8_t>& pixels);
    // Frees the GL buffers, forgetting the frames not taken. The context
    // they were made in must be current.
    void release();

    static constexpr int MOST_WAITING = 2;

private:
    std::size_t frameBytes() const;
    bool wantBuffers() const;
    bool makeBuffers();

    bool triedBuffers_ = false;
    bool haveBuffers_ = false;
    // Frame k goes through slot k % MOST_WAITING.
    unsigned buffers_[MOST_WAITING] = {};
    std::uint64_t started_ = 0;
    std::uint64_t taken_ = 0;
    int width_ = 0;
    int height_ = 0;
};
