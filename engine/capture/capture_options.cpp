/*
 * Turns the capture's command line into CaptureOptions. Every bad argument throws BadOption inside
 * the anonymous namespace, and parseOptions turns that into a message. Times are read as seconds
 * and only converted to frame numbers after the whole line is read, so options may come in any
 * order, "--start 2 --fps 30" included. When an option is repeated, its last value wins.
 */
#include "capture_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Times are decimal: a time meant to fall on a frame must not land a hair
// after it (1.1 s at 30 fps is 33.000000000000004 frames).
constexpr double FRAME_EPSILON = 1e-6;

// Option errors get their own type so that parseOptions turns only these into a message; any other
// exception passes through.
struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ASCII digits only, whatever the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

double parseNumber(const std::string& text, const std::string& what) {
    // Requiring a leading digit or dot refuses what strtod would otherwise accept, such as "-1",
    // "+2", " 5" or "inf".
    if (text.empty() || !(isDigit(text[0]) || text[0] == '.')) {
        throw BadOption(what + " must be a number of seconds, not \"" + text + "\"");
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Trailing text such as "75s" leaves end short of the terminator. An ERANGE that strtod sets
    // refuses out-of-range values such as "1e999".
    if (*end != '\0' || errno != 0 || !std::isfinite(value)) {
        throw BadOption(what + " must be a number of seconds, not \"" + text + "\"");
    }
    return value;
}

// Seconds ("75", "75.5") or minutes and seconds ("1:15.5").
double parseTime(const std::string& text, const std::string& what) {
    // The split is at the first colon, so "1:2:3" hands "2:3" to parseNumber, which refuses it.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return parseNumber(text, what);
    }
    const std::string minutes = text.substr(0, colon);
    const std::string seconds = text.substr(colon + 1);
    for (char c : minutes) {
        if (!isDigit(c)) {
            throw BadOption(what + " must be seconds or minutes:seconds, not \"" + text + "\"");
        }
    }
    const double s = parseNumber(seconds, what);
    // ":30" and "1:60" are refused. "1:15.5" gives 60 + 15.5 = 75.5 seconds.
    if (minutes.empty() || s >= 60.0) {
        throw BadOption(what + " must be seconds or minutes:seconds, not \"" + text + "\"");
    }
    return std::strtod(minutes.c_str(), nullptr) * 60.0 + s;
}

long parseInteger(const std::string& text, const std::string& what, long low, long high) {
    char* end = nullptr;
    errno = 0;
    // strtol runs only when the text starts with a digit, and the short-circuit below stops end
    // from being read while it is still null.
    const long value = text.empty() || !isDigit(text[0]) ? -1 : std::strtol(text.c_str(), &end, 10);
    // A sign is refused by the leading-digit test. errno catches values beyond long. Example:
    // "--fps 0" or "--fps 241" fails the bounds 1 to 240.
    if (text.empty() || !isDigit(text[0]) || *end != '\0' || errno != 0 || value < low || value > high) {
        throw BadOption(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not \"" + text + "\"");
    }
    return value;
}

// The first frame at or after `seconds`.
std::uint64_t frameFrom(double seconds, int fps) {
    // Subtracting the epsilon keeps an exact frame time on that frame. At 60 fps, 0.5 s gives 30,
    // while 0.51 s gives 30.6 and so frame 31.
    return static_cast<std::uint64_t>(std::ceil(seconds * fps - FRAME_EPSILON));
}

// The frame on screen at `seconds`.
std::uint64_t frameAt(double seconds, int fps) {
    // Adding the epsilon keeps a time that lands a hair before a frame on that frame. At 60 fps,
    // 0.51 s gives frame 30.
    return static_cast<std::uint64_t>(std::floor(seconds * fps + FRAME_EPSILON));
}

// For the name "demo" the defaults are demo.mp4, the directory demo-frames and demo-frame.png.
std::string defaultOutput(OutputKind kind, const std::string& name) {
    switch (kind) {
    case OutputKind::Mp4: return name + ".mp4";
    case OutputKind::PngSequence: return name + "-frames";
    case OutputKind::Still: return name + "-frame.png";
    }
    return "";
}

CaptureOptions parse(const std::vector<std::string>& arguments, const std::string& name) {
    CaptureOptions options;
    std::optional<double> start, end, still;
    bool sequence = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // This shadows the `name` parameter inside the loop only; the default-output call after
        // the loop sees the parameter.
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only long options take "=value", so "-o=x" falls through to the unknown-option error.
        if (name.rfind("--", 0) == 0 && name.find('=') != std::string::npos) {
            // The split is at the first '=', so "--output=a=b" writes to "a=b".
            inlineValue = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
        }
        // This consumes the next argument by advancing i, even when that argument starts with '-':
        // "-o --fps" sets the output to "--fps".
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw BadOption(name + " needs a value");
            }
            return arguments[++i];
        };
        // Switches refuse an inline value, so "--help=yes" is an error.
        auto flag = [&] {
            if (inlineValue) {
                throw BadOption(name + " takes no value");
            }
        };

        if (name == "-h" || name == "--help") {
            flag();
            options.help = true;
        } else if (name == "-o" || name == "--output") {
            options.output = value();
            // An explicitly empty path, such as "--output=", is refused rather than silently
            // replaced by the default.
            if (options.output.empty()) {
                throw BadOption(name + " needs a path");
            }
        } else if (name == "--fps") {
            options.fps = static_cast<int>(parseInteger(value(), "--fps", 1, CaptureOptions::MAX_FPS));
        } else if (name == "--start") {
            start = parseTime(value(), "--start");
        } else if (name == "--end") {
            end = parseTime(value(), "--end");
        } else if (name == "--frame") {
            still = parseTime(value(), "--frame");
        } else if (name == "--png-sequence") {
            flag();
            sequence = true;
        } else if (name == "--seed") {
            options.seed = static_cast<unsigned>(parseInteger(value(), "--seed", 0, CaptureOptions::MAX_SEED));
        } else {
            // A lone "-" counts as an unknown option; any argument not starting with '-' is
            // refused, since no positional arguments exist.
            throw BadOption(name.rfind('-', 0) == 0 ? "unknown option " + name
                                                    : "unexpected argument \"" + name + "\"");
        }
    }

    if (still && (start || end)) {
        throw BadOption("--frame cannot be combined with --start or --end");
    }
    if (still && sequence) {
        throw BadOption("--frame cannot be combined with --png-sequence");
    }
    if (still) {
        options.kind = OutputKind::Still;
        // A still takes the frame on screen at that time, and an end one past it, so exactly one
        // frame is kept.
        options.firstFrame = frameAt(*still, options.fps);
        options.endFrame = options.firstFrame + 1;
    } else {
        options.kind = sequence ? OutputKind::PngSequence : OutputKind::Mp4;
        // The start and the exclusive end both round up to the first frame at or after their time.
        // With --end 1 at 60 fps the end frame is 60, so frames 0 to 59 are kept.
        options.firstFrame = start ? frameFrom(*start, options.fps) : 0;
        if (end) {
            options.endFrame = frameFrom(*end, options.fps);
            // At 60 fps, --start 1.001 --end 1.01 gives 61 for both, an empty range, which is
            // refused.
            if (*options.endFrame <= options.firstFrame) {
                throw BadOption("--end must come at least one frame after --start");
            }
        }
    }
    // The default is chosen only now, once the kind is known.
    if (options.output.empty()) {
        options.output = defaultOutput(options.kind, name);
    }
    return options;
}

}  // namespace

// On error the options keep their defaults, and error is not empty; callers must check error
// before using them.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, const std::string& name) {
    ParsedOptions parsed;
    try {
        parsed.options = parse(arguments, name);
    } catch (const BadOption& e) {
        parsed.error = e.what();
    }
    return parsed;
}

std::string usage(const std::string& command, const std::string& name) {
    return "Usage: " + command +
           " [options]\n"
           "\n"
           "Renders the demo frame by frame on a virtual clock and writes it out: every\n"
           "frame at the chosen rate, the music in sync, however slow the machine. Runs\n"
           "from the directory that holds data/. Needs no display and no sound device.\n"
           "\n"
           "Output (one of):\n"
           "  (default)            an MP4 with H.264 video and AAC sound, made by ffmpeg\n"
           "  --png-sequence       numbered PNG files plus audio.wav in a directory\n"
           "  --frame TIME         the PNG of the one frame on screen at TIME\n"
           "\n"
           "Options:\n"
           "  -o, --output PATH    where to write (default " +
           name + ".mp4, " + name +
           "-frames/\n"
           "                       or " +
           name +
           "-frame.png); a device or a FIFO is written\n"
           "                       as it is, a link to the file it leads to\n"
           "  --fps N              frames per second, 1 to 240 (default 60)\n"
           "  --start TIME         first moment written (default 0); the frames before\n"
           "                       it are still rendered, so the demo is as it would be\n"
           "  --end TIME           stop before this moment (default: when the demo ends,\n"
           "                       or 60 s / 2000 frames after its music has ended)\n"
           "  --seed N             random seed, 0 to 65535 (default 1); the same seed\n"
           "                       gives the same pictures\n"
           "  -h, --help           show this help\n"
           "\n"
           "TIME is seconds (75.5) or minutes:seconds (1:15.5).\n"
           "Exit status: 0 done, 1 the capture failed, 2 bad options or an unwritable\n"
           "output path; a failure of the demo itself ends with its own status. Ctrl-C,\n"
           "SIGTERM or SIGHUP remove the partial output and end the process by that signal.\n";
}
