// Times the demo's frames as the capture's virtual clock drives them, and
// walks through the scene plan: the music is skipped forward to the start of
// each order the plan visits, and the demo is stopped after the last.
//
// A frame runs from the end of the previous swap to the end of its own: the
// frame callback (reading the music, advancing the timeline, drawing, up to
// the swap), then glFinish, which waits for the rasteriser's threads to finish
// the frame, then the swap. The offline music of the frame is played between
// glFinish and the swap and is not counted (in the demo it has its own thread).
// The processor time of all threads over the frame is kept too: on a machine
// shared with other work it varies much less than the wall time.
// Every fifth timed frame is counted by fragment_counter instead of timed.
#pragma once

#include <cstdint>
#include <vector>

#include "capture_os.h"
#include "fragment_counter.h"
#include "frame_audio.h"
#include "scene_plan.h"
#include "sound/mixer_layer.h"
#include "virtual_clock.h"

struct FrameTiming {
    double callbackMs;  // wall time from the previous swap to the end of drawing
    double mainCpuMs;   // of which the main thread's processor time
    double rasterMs;    // glFinish
    double swapMs;
    double processCpuMs;  // all threads' processor time over the whole frame
    double totalMs() const { return callbackMs + rasterMs + swapMs; }
};

struct SceneMeasurement {
    std::vector<FrameTiming> frames;
    std::vector<FrameWork> work;
};

class FrameMeter : public SwapListener {
public:
    FrameMeter(const ScenePlan& plan, const VirtualClock& clock, FrameAudio& audio, MixerLayer& mixer);

    void frameComplete() override;
    // Called by the OS layer right after each swap.
    void swapped();

    const std::vector<SceneMeasurement>& scenes() const { return scenes_; }
    // Process start to the end of the first swap, and the wall clock then.
    double firstFrameMs() const { return firstFrameMs_; }
    double firstSwapAt() const { return firstSwapAt_; }
    std::uint64_t skippedFrames() const { return skipped_; }
    bool finished() const { return finished_; }

private:
    void nextOrder();

    const ScenePlan& plan_;
    const VirtualClock& clock_;
    FrameAudio& audio_;
    MixerLayer& mixer_;
    std::vector<SceneMeasurement> scenes_;

    std::uint32_t order_ = 0;  // the order being visited
    int framesInOrder_ = 0;
    bool counting_ = false;  // this frame is counted, not timed
    bool timed_ = false;     // this frame is timed
    bool finished_ = false;
    std::uint64_t skipped_ = 0;

    double frameStart_ = 0;
    double cpuStart_ = 0;
    double processCpuStart_ = 0;
    double swapStart_ = 0;
    FrameTiming current_{};
    int currentScene_ = -1;
    double firstFrameMs_ = -1;
    double firstSwapAt_ = 0;
};

// The capture's OS layer with a hook after every swap.
class MeteredOs : public CaptureOs {
public:
    MeteredOs(VirtualClock& clock, FrameMeter& meter) : CaptureOs(clock, meter), meter_(meter) {}
    void swapBuffers() override {
        CaptureOs::swapBuffers();
        meter_.swapped();
    }

private:
    FrameMeter& meter_;
};
