// The work done at every presented frame, just before its buffer swap: keep
// the frame (read back, encoded) when it falls in the range asked for, play
// its share of the music in any case, report progress, and stop the demo
// after the last frame wanted or when something has gone wrong.
#pragma once

#include <functional>
#include <string>

#include "capture_options.h"
#include "capture_os.h"
#include "capture_output.h"
#include "frame_audio.h"
#include "progress_report.h"
#include "virtual_clock.h"

class CaptureSession : public SwapListener {
public:
    // `stopDemo` ends the demo's run loop after the current frame.
    CaptureSession(const CaptureOptions& options, const VirtualClock& clock, FrameAudio& audio, CaptureOutput& output,
                   ProgressReport& progress, std::function<void()> stopDemo);

    void frameComplete() override;

    // Why the capture stopped early, if it did: an interruption, a change of
    // picture size, or an output that no longer takes frames (its own
    // finish() then tells why).
    bool stoppedEarly() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    bool outputFailed() const { return outputFailed_; }
    // Frames presented so far.
    std::uint64_t framesPresented() const { return presented_; }

private:
    bool keep(std::uint64_t frame) const;
    void keepFrame(const std::vector<std::int16_t>& sound);
    void stop(const std::string& problem);

    const CaptureOptions& options_;
    const VirtualClock& clock_;
    FrameAudio& audio_;
    CaptureOutput& output_;
    ProgressReport& progress_;
    std::function<void()> stopDemo_;
    bool begun_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t presented_ = 0;
    bool outputFailed_ = false;
    std::string problem_;
};
