/*
 * Draws the capture's progress line on stderr and keeps the counts for the final summary.
 * frameDone() takes each presented frame: it starts the wall clock on the first call, records how
 * many frames are done and, on a terminal, redraws the line in place through barLine() no more
 * often than REDRAW_INTERVAL. close() ends that line before other output, and framesWritten() and
 * seconds() give the summary's numbers. barLine() picks one of three forms: the run-up before
 * firstFrame_, a plain counter when no end is known, or the bar when one is.
 */
#include "progress_report.h"

#include <algorithm>
#include <cstdio>

namespace {

// At most four redraws a second, whatever the frame rate.
constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(250);
constexpr int BAR_WIDTH = 24;

}  // namespace

ProgressReport::ProgressReport(int fps, std::uint64_t firstFrame, std::optional<std::uint64_t> endFrame, bool terminal)
    : fps_(fps), firstFrame_(firstFrame), endFrame_(endFrame), terminal_(terminal) {}

// Under a minute, one decimal is shown ("12.3 s" for 12.34); from a minute on, whole minutes and
// seconds, truncated, so 75.9 gives "1:15".
std::string ProgressReport::formatTime(double seconds) {
    char text[32];
    if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        const int whole = static_cast<int>(seconds);
        std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    }
    return text;
}

std::string ProgressReport::barLine(std::uint64_t framesDone, double elapsed) const {
    // The rate counts every presented frame, those of the run-up included, so it is the render
    // speed rather than the write speed.
    const double rate = elapsed > 0.0 ? static_cast<double>(framesDone) / elapsed : 0.0;
    const std::uint64_t written = framesDone > firstFrame_ ? framesDone - firstFrame_ : 0;
    char line[256];
    // Only a run that starts after frame 0 has a run-up; with firstFrame_ 0 this form never shows.
    if (framesDone <= firstFrame_ && firstFrame_ > 0) {
        std::snprintf(line, sizeof line, "rendering up to the start: frame %llu of %llu  %.1f fps  %.2fx real time",
                      static_cast<unsigned long long>(framesDone), static_cast<unsigned long long>(firstFrame_), rate,
                      rate / fps_);
        return line;
    }
    // An end given by the caller takes precedence over the one expected from the demo.
    const std::optional<std::uint64_t> end = endFrame_ ? endFrame_ : expectedEnd_;
    // An end at or before the first written frame leaves no total to measure against, so the
    // counter form is used; its time is the demo position framesDone / fps.
    if (!end || *end <= firstFrame_) {
        std::snprintf(line, sizeof line, "frame %llu  %s of the demo  %.1f fps  %.2fx real time",
                      static_cast<unsigned long long>(written),
                      formatTime(static_cast<double>(framesDone) / fps_).c_str(), rate, rate / fps_);
        return line;
    }
    const std::uint64_t total = *end - firstFrame_;
    // Capped at 1 because an expected end can be passed. With firstFrame_ 100, end 1100 and 600
    // frames done: 500 of 1000 are written, share is 0.5, and 12 of 24 cells are filled.
    const double share = std::min(1.0, static_cast<double>(written) / static_cast<double>(total));
    const int filled = static_cast<int>(share * BAR_WIDTH);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '-');
    // Time left is the frames still to go to the end at the current rate; "?" until a rate exists.
    const std::string left =
        rate > 0.0 ? formatTime(static_cast<double>(*end - std::min(framesDone, *end)) / rate) : "?";
    // The demo's own end is known only to about a frame.
    const char* about = endFrame_ ? "" : "about ";
    std::snprintf(line, sizeof line, "[%s] %3d%%  %llu/%s%llu frames  %.1f fps  %.2fx real time  %s%s left",
                  bar.c_str(), static_cast<int>(share * 100.0), static_cast<unsigned long long>(written), about,
                  static_cast<unsigned long long>(total), rate, rate / fps_, about, left.c_str());
    return line;
}

// Frames are counted from 0, so presenting frame n means n + 1 are done. lastDrawn_ starts at the
// first frame, so the first drawing comes one interval later.
void ProgressReport::frameDone(std::uint64_t frame) {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = now;
        lastDrawn_ = now;
    }
    framesDone_ = frame + 1;
    if (!terminal_ || now - lastDrawn_ < REDRAW_INTERVAL) {
        return;
    }
    lastDrawn_ = now;
    const double elapsed = std::chrono::duration<double>(now - *started_).count();
    // \r and clear-to-end: the line is redrawn in place.
    std::fprintf(stderr, "\r%s\033[K", barLine(framesDone_, elapsed).c_str());
    std::fflush(stderr);
    // Tells close() that a line is open and needs ending.
    drawn_ = true;
}

void ProgressReport::close() {
    if (drawn_) {
        std::fputc('\n', stderr);
        drawn_ = false;
    }
}

std::uint64_t ProgressReport::framesWritten() const {
    // Frames presented past the end are not counted. With firstFrame_ 100, endFrame_ 400 and 450
    // done, 300 were written.
    const std::uint64_t end = endFrame_ ? std::min(framesDone_, *endFrame_) : framesDone_;
    return end > firstFrame_ ? end - firstFrame_ : 0;
}

double ProgressReport::seconds() const {
    // Zero before the first frame has been presented.
    return started_ ? std::chrono::duration<double>(Clock::now() - *started_).count() : 0.0;
}
