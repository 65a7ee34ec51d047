// The capture's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class OutputKind { Mp4, PngSequence, Still };

struct CaptureOptions {
    static constexpr int MAX_FPS = 240;
    static constexpr unsigned MAX_SEED = 0xFFFF;

    OutputKind kind = OutputKind::Mp4;
    std::string output;  // the kind's default when not given
    int fps = 60;
    // Frames [firstFrame, endFrame) are kept; frame n is the moment n / fps.
    std::uint64_t firstFrame = 0;
    std::optional<std::uint64_t> endFrame;  // none: until the demo ends
    unsigned seed = 1;
    bool help = false;
};

struct ParsedOptions {
    CaptureOptions options;
    std::string error;  // empty when the command line was good
};

// `name` names the default outputs (NAME.mp4, NAME-frames, NAME-frame.png);
// the demo's own when not given.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, const std::string& name = "tarvex");
// The help text for `command` ("tarvex-capture", "first_effect --capture").
std::string usage(const std::string& command, const std::string& name);
