// The capture's run: options, output and display prepared, the program's
// layers replaced (clock, sound, dialogs, the swap), the program run, then
// its output kept or discarded according to how it ended.
#include "capture/capture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "capture_mixer.h"
#include "capture_session.h"
#include "display_setup.h"
#include "emergency_cleanup.h"
#include "exit_guard.h"
#include "ffmpeg_command.h"
#include "interrupt_flag.h"
#include "interrupt_watchdog.h"
#include "mp4_output.h"
#include "png_sequence_output.h"
#include "still_output.h"
#include "system/system.h"

namespace Ostrel::capture {

namespace {

constexpr int STATUS_FAILED = 1;
constexpr int STATUS_USAGE = 2;
constexpr const char* SWITCH = "--capture";

std::string programName(const char* argv0, const std::string& name) {
    const std::string path = argv0 != nullptr ? argv0 : name;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<CaptureOutput> makeOutput(const CaptureOptions& options) {
    switch (options.kind) {
    case OutputKind::Mp4: return std::make_unique<Mp4Output>(options.output);
    case OutputKind::PngSequence: return std::make_unique<PngSequenceOutput>(options.output);
    case OutputKind::Still: return std::make_unique<StillOutput>(options.output);
    }
    return nullptr;
}

std::string megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string summary(const CaptureOptions& options, const CaptureOutput& output, const ProgressReport& progress,
                    std::uint64_t presented, const std::string& display) {
    const std::uint64_t written = progress.framesWritten();
    const double seconds = progress.seconds();
    const double rate = seconds > 0.0 ? static_cast<double>(presented) / seconds : 0.0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "wrote %s: %llu frame%s (%s at %d fps), %s; rendered %llu frames in %s on %s: %.1f fps, %.2fx real "
                  "time; waited %.1f s for the encoder",
                  output.destination().c_str(), static_cast<unsigned long long>(written), written == 1 ? "" : "s",
                  ProgressReport::formatTime(static_cast<double>(written) / options.fps).c_str(), options.fps,
                  megabytes(output.size()).c_str(), static_cast<unsigned long long>(presented),
                  ProgressReport::formatTime(seconds).c_str(), display.c_str(), rate, rate / options.fps,
                  output.secondsWaited());
    return line;
}

}  // namespace

bool requested(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == SWITCH; }

int run(int argc, char** argv, const Program& programToRun) {
    const std::string program = programName(argc > 0 ? argv[0] : nullptr, programToRun.name);
    // The command line as the user types it to ask for help again.
    const std::string command = requested(argc, argv) ? program + " " + SWITCH : program;
    const int skipped = std::min(argc, requested(argc, argv) ? 2 : 1);
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + skipped, argv + argc), programToRun.name);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), parsed.error.c_str(), command.c_str());
        return STATUS_USAGE;
    }
    const CaptureOptions& options = parsed.options;
    if (options.help) {
        std::fputs(usage(command, programToRun.name).c_str(), stdout);
        return 0;
    }
    auto fail = [&](const std::string& message, int status) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
        return status;
    };

    // A dead encoder shows as a failed write, not as a signal that kills us.
    std::signal(SIGPIPE, SIG_IGN);
    // From here on no ending leaves a temporary file or a helper program
    // behind: a crash or an abort does the emergency cleanup before it ends
    // the process; an interruption ends the capture cleanly, or, if that
    // cannot happen at once, the watchdog does it.
    emergency_cleanup::installCrashHandlers();
    interrupt_flag::install();
    InterruptWatchdog watchdog(program);
    if (!ffmpeg_command::available()) {
        return fail("ffmpeg is not installed (scripts/install-deps.sh installs it)", STATUS_FAILED);
    }
    std::string error;
    const std::unique_ptr<CaptureOutput> output = makeOutput(options);
    if (!output->prepare(error)) {
        return fail(error, STATUS_USAGE);
    }
    DisplaySetup display;
    if (!display.prepare(error)) {
        output->discard();
        return fail(error, STATUS_FAILED);
    }

    CaptureMixer mixer;
    setAudioLayer(&mixer);
    // The engine seeds the random generator from its millisecond clocks,
    // which start at the seed: the seed is what the demo draws from.
    VirtualClock clock(options.fps, options.seed);
    FrameAudio audio(mixer, options.fps);
    ProgressReport progress(options.fps, options.firstFrame, options.endFrame, isatty(STDERR_FILENO) != 0);
    if (!options.endFrame && programToRun.expectedSeconds > 0.0) {
        progress.expectEnd(static_cast<std::uint64_t>(std::ceil(programToRun.expectedSeconds * options.fps)));
    }
    CaptureSession session(options, clock, mixer, audio, *output, progress, [] {
        if (System* system = System::current()) {
            system->quit();
        }
    });
    CaptureOs os(clock, session);
    auto stoppedWithAnError = [&] {
        progress.close();
        output->discard();
        display.stop();
        std::fprintf(stderr, "%s: the demo stopped with an error; nothing was written\n", program.c_str());
    };
    ExitGuard cleanup(stoppedWithAnError);

    // A status thrown out of the program is its failure status, as it would
    // be without the capture; the program's objects are gone by now.
    try {
        programToRun.run();
    } catch (int status) {
        setAudioLayer(nullptr);
        stoppedWithAnError();
        return status;
    } catch (const std::exception& e) {
        setAudioLayer(nullptr);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        stoppedWithAnError();
        return STATUS_FAILED;
    }
    // A program that leaves its GL context in place still has its last
    // frames to be read from it.
    session.writeWaitingFrames();
    progress.close();
    setAudioLayer(nullptr);

    if (interrupt_flag::raised()) {
        output->discard();
        display.stop();
        std::fprintf(stderr, "%s: interrupted; nothing was written\n", program.c_str());
        interrupt_flag::endWithSignal();
    }
    if (os.errorReported()) {
        output->discard();
        return fail("the demo reported an error; nothing was written", STATUS_FAILED);
    }
    if (session.stoppedEarly() && !session.outputFailed()) {
        output->discard();
        return fail(session.problem() + "; nothing was written", STATUS_FAILED);
    }
    if (progress.framesWritten() == 0) {
        output->discard();
        return fail("the demo ended after " +
                        ProgressReport::formatTime(static_cast<double>(clock.frame()) / options.fps) +
                        ", before the first frame asked for; nothing was written",
                    STATUS_FAILED);
    }
    if (!output->finish(error)) {
        return fail(error + "; nothing was written", STATUS_FAILED);
    }
    if (session.outlivedTheMusic() && session.playsNoMusic()) {
        std::fprintf(stderr,
                     "%s: the program plays no music and was still running after %s: stopped there (--end sets a "
                     "longer capture)\n",
                     program.c_str(),
                     ProgressReport::formatTime(static_cast<double>(CaptureSession::framesAfterTheMusic(options.fps)) /
                                                options.fps)
                         .c_str());
    } else if (session.outlivedTheMusic()) {
        const std::uint64_t bound = CaptureSession::framesAfterTheMusic(options.fps);
        std::fprintf(stderr, "%s: the music ended at %s and the demo was still running %s later: stopped there\n",
                     program.c_str(),
                     ProgressReport::formatTime(static_cast<double>(*session.musicEndFrame()) / options.fps).c_str(),
                     ProgressReport::formatTime(static_cast<double>(bound) / options.fps).c_str());
    } else if (const std::string remark = programToRun.remark ? programToRun.remark() : ""; !remark.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), remark.c_str());
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(),
                 summary(options, *output, progress, session.framesPresented(), display.kind()).c_str());
    return 0;
}

}  // namespace Ostrel::capture
