// The click song: silence broken by sharp clicks on known rows, so that a
// recording of it can be laid against the positions a program read while it
// played. Speed 6 at tempo 125 makes a row exactly 0.12 s (5292 frames at
// 44.1 kHz): every row boundary falls on a whole output frame.
#pragma once

#include <string>
#include <vector>

#include "itwriter.h"

struct ClickSong {
    int orders = 2;      // of ROWS rows each
    int clickEvery = 2;  // a click on every clickEvery-th row, from row 0
    static constexpr int ROWS = 64;
    static constexpr double ROW_SECONDS = 0.12;

    double seconds() const { return orders * ROWS * ROW_SECONDS; }
    // The song rows (order * ROWS + row) that start with a click.
    std::vector<int> clickRows() const;
};

itwriter::Module clickModule(const ClickSong& song);
void saveClickSong(const ClickSong& song, const std::string& path);
