#include "frame_meter.h"

#include <GL/gl.h>

#include "bench_clock.h"
#include "demo_state.h"

namespace {

constexpr int COUNT_EVERY = 5;
// Skipping plays the music in video frames' shares, so that the position
// stops at the first frame of the new order, as a frame would see it.
constexpr std::size_t SKIP_SAMPLES = 44100 / 60;

}  // namespace

FrameMeter::FrameMeter(const ScenePlan& plan, const VirtualClock& clock, FrameAudio& audio, MixerLayer& mixer)
    : plan_(plan), clock_(clock), audio_(audio), mixer_(mixer), scenes_(plan.scenes.size()) {}

void FrameMeter::frameComplete() {
    const double drawn = bench_clock::wallMs();
    const double cpu = bench_clock::threadCpuMs();
    glFinish();
    const double finished = bench_clock::wallMs();
    current_ = {drawn - frameStart_, cpu - cpuStart_, finished - drawn, 0.0, 0.0};
    // What this frame drew: the order it read from the music.
    currentScene_ = gOrder == order_ ? plan_.sceneOf(gOrder) : -1;
    if (counting_ && currentScene_ >= 0) {
        scenes_[static_cast<std::size_t>(currentScene_)].work.push_back(fragment_counter::end());
    }
    timed_ = !counting_ && currentScene_ >= 0 && framesInOrder_ >= plan_.settleFramesOf(currentScene_);

    audio_.playFrame(clock_.frame());
    ++framesInOrder_;
    const int scene = plan_.sceneOf(order_);
    if (scene >= 0 && framesInOrder_ >= plan_.settleFramesOf(scene) + plan_.framesPerOrder(scene)) {
        nextOrder();
    }
    swapStart_ = bench_clock::wallMs();
}

void FrameMeter::nextOrder() {
    if (order_ >= plan_.lastOrder()) {
        finished_ = true;
        gSystem->quit();
        return;
    }
    ++order_;
    framesInOrder_ = 0;
    // Stops when the music has moved on by itself (or has ended).
    while (gSound->getMusicOrder() < order_) {
        if (mixer_.advance(SKIP_SAMPLES, nullptr) == 0) {
            break;
        }
        ++skipped_;
    }
}

void FrameMeter::swapped() {
    const double now = bench_clock::wallMs();
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = bench_clock::msSinceProcessStart();
        firstSwapAt_ = now;
    }
    current_.swapMs = now - swapStart_;
    current_.processCpuMs = bench_clock::processCpuMs() - processCpuStart_;
    if (timed_) {
        scenes_[static_cast<std::size_t>(currentScene_)].frames.push_back(current_);
    }
    // The frame about to start: counted every so often once settled.
    const int scene = plan_.sceneOf(order_);
    counting_ = scene >= 0 && framesInOrder_ >= plan_.settleFramesOf(scene) && framesInOrder_ % COUNT_EVERY == 0;
    if (counting_) {
        fragment_counter::begin();
    }
    frameStart_ = bench_clock::wallMs();
    cpuStart_ = bench_clock::threadCpuMs();
    processCpuStart_ = bench_clock::processCpuMs();
}
