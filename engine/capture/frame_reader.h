// Reads the finished frame out of the back buffer of the current GL context,
// leaving the context's pixel-transfer state as it found it (the demo never
// clears and keeps drawing on the back buffer, so nothing else is touched).
// Rows come bottom row first, 4 bytes per pixel in the order `pixelFormat`
// names for ffmpeg.
#pragma once

#include <cstdint>
#include <vector>

class FrameReader {
public:
    // ffmpeg's name for the layout of the pixels read.
    static const char* pixelFormat();

    // The size of the current window's drawable.
    static void drawableSize(int& width, int& height);

    // Fills `pixels` with width x height pixels.
    static void read(int width, int height, std::vector<std::uint8_t>& pixels);
};
