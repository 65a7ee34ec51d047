/*
 * Does the capture's work at each buffer swap. frameComplete plays the frame's sound, keeps the
 * frames in range through a FrameReader that lags, reports progress, and asks the demo to stop at
 * the end, on interruption or once the music bound passes. Each kept frame's sound waits in a
 * queue beside its pending pixels until both are written together. Any problem is recorded by
 * stop, which also ends the demo, and from then on no more frames are kept. contextEnding flushes
 * the pending frames while GL can still be read.
 */
#include "capture_session.h"

#include <algorithm>

#include "interrupt_flag.h"

CaptureSession::CaptureSession(const CaptureOptions& options, const VirtualClock& clock, CaptureMixer& mixer,
                               FrameAudio& audio, CaptureOutput& output, ProgressReport& progress,
                               std::function<void()> stopDemo)
    : options_(options),
      clock_(clock),
      mixer_(mixer),
      audio_(audio),
      output_(output),
      progress_(progress),
      stopDemo_(std::move(stopDemo)) {}

// The range is half-open: with firstFrame 60 and endFrame 120, frames 60 to 119 are kept.
bool CaptureSession::keep(std::uint64_t frame) const {
    return frame >= options_.firstFrame && (!options_.endFrame || frame < *options_.endFrame);
}

void CaptureSession::frameComplete() {
    const std::uint64_t frame = clock_.frame();
    presented_ = frame + 1;
    // The music advances whether the frame is kept or not: the demo's
    // state before the start builds up exactly as it would.
    const std::vector<std::int16_t>& sound = audio_.playFrame(frame);
    if (!stoppedEarly() && keep(frame)) {
        // The final frame in range drains the reader at once instead of waiting for a next frame.
        keepFrame(sound, options_.endFrame && frame + 1 >= *options_.endFrame);
    }
    progress_.frameDone(frame);
    if (interrupt_flag::raised()) {
        stop("interrupted");
    }
    if (options_.endFrame && frame + 1 >= *options_.endFrame) {
        stopDemo_();
    }
    if (!options_.endFrame) {
        boundByTheMusic(frame);
    }
}

// At 60 fps this is 3600 frames. At 30 fps it is 1800, so the 2000-frame floor applies.
std::uint64_t CaptureSession::framesAfterTheMusic(int fps) {
    return std::max(static_cast<std::uint64_t>(SECONDS_AFTER_THE_MUSIC) * static_cast<std::uint64_t>(fps),
                    static_cast<std::uint64_t>(FRAMES_AFTER_THE_MUSIC));
}

void CaptureSession::boundByTheMusic(std::uint64_t frame) {
    // A program that plays no music has nothing to wait for: its bound runs
    // from its first frame. A song started again has not played through.
    playsNoMusic_ = !mixer_.hasMusic();
    if (!playsNoMusic_ && !mixer_.musicPlayedThrough()) {
        musicEnd_.reset();
        return;
    }
    if (!musicEnd_) {
        musicEnd_ = frame;
    }
    // With musicEnd_ at 100 and 60 fps, the demo is stopped after frame 3699.
    if (frame + 1 - *musicEnd_ >= framesAfterTheMusic(options_.fps)) {
        outlivedTheMusic_ = true;
        stopDemo_();
    }
}

void CaptureSession::keepFrame(const std::vector<std::int16_t>& sound, bool lastWanted) {
    int width = 0;
    int height = 0;
    FrameReader::drawableSize(width, height);
    // The first kept frame fixes the format, and a later change of size stops the capture.
    if (!begun_) {
        MediaFormat format;
        format.width = width_ = width;
        format.height = height_ = height;
        format.fps = options_.fps;
        format.pixelFormat = FrameReader::pixelFormat();
        format.sampleRate = audio_.rate();
        format.firstFrame = clock_.frame();
        std::string error;
        // A window of zero size is checked before begin, so the output is never started for it.
        if (width <= 0 || height <= 0) {
            stop("the demo has no window to read frames from");
            return;
        }
        if (!output_.begin(format, error)) {
            stop(error);
            return;
        }
        begun_ = true;
    }
    if (width != width_ || height != height_) {
        stop("the demo's window changed size during the capture");
        return;
    }
    reader_.start(width, height);
    waitingSound_.push_back(sound);
    // With a lag, the frame before is taken now that this one's copy is
    // under way.
    while (reader_.waiting() > (lastWanted ? 0 : reader_.lag()) && !stoppedEarly()) {
        writeOldestFrame();
    }
}

void CaptureSession::writeOldestFrame() {
    StreamWriter::Buffer pixels = output_.videoBuffer();
    const bool read = reader_.take(pixels);
    // The sound is popped before the read result is checked, so the queue stays in step with the
    // reader even on failure.
    const std::vector<std::int16_t> sound = std::move(waitingSound_.front());
    waitingSound_.pop_front();
    if (!read) {
        stop("a frame could not be read back from the demo's window");
        return;
    }
    // The samples are interleaved stereo, so each audio frame holds two of them.
    if (!output_.writeFrame(std::move(pixels), sound.data(), sound.size() / 2)) {
        outputFailed_ = true;
        stop("the output stopped taking frames");
    }
}

void CaptureSession::writeWaitingFrames() {
    while (reader_.waiting() > 0 && !stoppedEarly()) {
        writeOldestFrame();
    }
}

void CaptureSession::contextEnding() {
    writeWaitingFrames();
    // Nothing is left pending, so the queued sound is dropped along with the reader.
    reader_.release();
    waitingSound_.clear();
}

void CaptureSession::stop(const std::string& problem) {
    // Only the first problem is kept; later ones still stop the demo.
    if (problem_.empty()) {
        problem_ = problem;
    }
    stopDemo_();
}
