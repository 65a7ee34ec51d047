// The work done at every presented frame, just before its buffer swap: keep
// the frame (read back, encoded) when it falls in the range asked for, play
// its share of the music in any case, report progress, and stop the demo
// after the last frame wanted or when something has gone wrong. Without a
// last frame, a demo still running long after its music has played through
// is stopped there: a capture never runs for ever.
//
// A kept frame's pixels are read one frame late (frame_reader.h), so it is
// written, with the sound played at it, when the next one is kept; the last
// frames wanted are taken at once, and those still waiting when the program
// ends its GL context are taken then, so none is lost.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "capture_mixer.h"
#include "capture_options.h"
#include "capture_os.h"
#include "capture_output.h"
#include "frame_audio.h"
#include "frame_reader.h"
#include "progress_report.h"
#include "virtual_clock.h"

class CaptureSession : public SwapListener {
public:
    // How long a demo may go on once its music has played through, when no
    // end was asked for: whichever is longer of a time and a number of
    // frames. The demo itself ends a few seconds after a song that stops
    // early, and its closing follows time; a program whose closing counts
    // frames instead lasts longer after its music at low rates, which the
    // bound in frames leaves room for.
    static constexpr int SECONDS_AFTER_THE_MUSIC = 60;
    static constexpr int FRAMES_AFTER_THE_MUSIC = 2000;
    // The bound in frames at `fps`.
    static std::uint64_t framesAfterTheMusic(int fps);

    // `stopDemo` ends the demo's run loop after the current frame.
    CaptureSession(const CaptureOptions& options, const VirtualClock& clock, CaptureMixer& mixer, FrameAudio& audio,
                   CaptureOutput& output, ProgressReport& progress, std::function<void()> stopDemo);

    void frameComplete() override;
    void contextEnding() override;
    // Writes the frames still waiting to be read, if the GL context is still
    // there; stops the capture with a problem if it is not.
    void writeWaitingFrames();

    // Why the capture stopped early, if it did: an interruption, a change of
    // picture size, or an output that no longer takes frames (its own
    // finish() then tells why).
    bool stoppedEarly() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    bool outputFailed() const { return outputFailed_; }
    // Frames presented so far.
    std::uint64_t framesPresented() const { return presented_; }
    // The first frame by which the music had played through, if it has.
    std::optional<std::uint64_t> musicEndFrame() const { return musicEnd_; }
    // True when the capture ended framesAfterTheMusic() after the music
    // because the demo went on.
    bool outlivedTheMusic() const { return outlivedTheMusic_; }
    // Whether the bound ran from the first frame, no song being loaded.
    bool playsNoMusic() const { return playsNoMusic_; }

private:
    bool keep(std::uint64_t frame) const;
    void keepFrame(const std::vector<std::int16_t>& sound, bool lastWanted);
    void writeOldestFrame();
    void stop(const std::string& problem);
    void boundByTheMusic(std::uint64_t frame);

    const CaptureOptions& options_;
    const VirtualClock& clock_;
    CaptureMixer& mixer_;
    FrameAudio& audio_;
    CaptureOutput& output_;
    ProgressReport& progress_;
    std::function<void()> stopDemo_;
    bool begun_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t presented_ = 0;
    bool outputFailed_ = false;
    std::optional<std::uint64_t> musicEnd_;
    bool outlivedTheMusic_ = false;
    bool playsNoMusic_ = false;
    std::string problem_;
    FrameReader reader_;
    // The sound of each frame whose pixels are still being read, oldest first.
    std::deque<std::vector<std::int16_t>> waitingSound_;
};
