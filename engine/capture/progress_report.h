// What the capture tells the person waiting for it: a progress bar on stderr
// while it runs (only when stderr is a terminal) and a one-line summary at
// the end (always).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class ProgressReport {
public:
    using Clock = std::chrono::steady_clock;

    // Frames [firstFrame, endFrame) are written; the ones before are only
    // rendered. Without an end the total is not known.
    ProgressReport(int fps, std::uint64_t firstFrame, std::optional<std::uint64_t> endFrame, bool terminal);

    // Without an end: the frame at which the demo is expected to end by
    // itself, the bar's total. Only the bar uses it; nothing is cut there.
    void expectEnd(std::uint64_t frame) { expectedEnd_ = frame; }

    // Frame `frame` has been presented.
    void frameDone(std::uint64_t frame);
    // Ends the bar's line, so that what follows starts on a line of its own.
    void close();

    std::uint64_t framesWritten() const;
    double seconds() const;  // wall-clock time since the first frame

    // The progress bar line for `framesDone` frames presented after `elapsed`.
    std::string barLine(std::uint64_t framesDone, double elapsed) const;
    // "12:34.567" (minutes) or "4.567 s".
    static std::string formatTime(double seconds);

private:
    const int fps_;
    const std::uint64_t firstFrame_;
    const std::optional<std::uint64_t> endFrame_;
    std::optional<std::uint64_t> expectedEnd_;
    const bool terminal_;
    std::optional<Clock::time_point> started_;
    Clock::time_point lastDrawn_;
    std::uint64_t framesDone_ = 0;
    bool drawn_ = false;
};
