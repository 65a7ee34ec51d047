// tarvex-bench: what the demo costs on this machine, in one run. The demo's
// own code (the tarvex_demo library) runs on the capture's virtual clock and
// OS layer with its music offline, through a plan of the scenes; then the
// floor of each scene, one physics step, the module player beside openmpt123,
// and a short capture. Prints a table and writes the figures as JSON.
#include <GL/gl.h>
#include <sys/resource.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_report.h"
#include "child_run.h"
#include "demo_state.h"
#include "graphics/render_types.h"
#include "display_setup.h"
#include "fill_floor.h"
#include "frame_meter.h"
#include "music_cost.h"
#include "run.h"
#include "sample_stats.h"
#include "startup.h"

#ifndef TARVEX_BUILD_TYPE
#define TARVEX_BUILD_TYPE "unknown"
#endif

namespace {

// Frame rate shared by the virtual clock, the per-frame audio and the physics step. At 60 a
// physics step is 1000/60 ≈ 16.67 in the units `update` takes.
constexpr int FPS = 60;
constexpr std::uint32_t SEED = 1;
// Each timed scene's mean pixel work is replayed this many times by `FillFloor::frameCost`.
constexpr int FLOOR_REPEATS = 30;
// Number of timed steps whose median `physicsStepUs` reports; the median keeps single slow steps
// from moving the figure.
constexpr int PHYSICS_STEPS = 1000;
constexpr const char* MUSIC = "data/velmora-mono.it";

// Settings from the command line; an option that is not given keeps the default shown here.
struct Options {
    int framesPerScene = 300;
    std::string json;
    std::string scene;    // only this one, when given
    std::string capture;  // tarvex-capture, when a capture is to be timed
    double captureSeconds = 10;
    bool help = false;
};

void usage(const char* program) {
    std::printf(
        "Usage: %s [--frames N] [--scene NAME] [--json PATH] [--capture PROGRAM] [--capture-seconds S]\n"
        "Times the demo's scenes (N timed frames each, default 300; only NAME when given: opening, room,\n"
        "room+cube, receding room, sky, and then nothing else is measured) and the rest of its costs.\n"
        "Runs from the directory that holds data/. PROGRAM is tarvex-capture, run for the first S seconds\n"
        "(default 10) to time a capture.\n",
        program);
}

// Each option that takes a value consumes the next argument. An unknown option, or an option given
// last with no value after it, fails, so main prints usage and exits with 2. `atoi`/`atof` give 0
// for text that is not a number, so "--frames abc" becomes 0 and is rejected by the final check,
// as are negative values.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--frames" && hasValue) {
            options.framesPerScene = std::atoi(argv[++i]);
        } else if (a == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (a == "--json" && hasValue) {
            options.json = argv[++i];
        } else if (a == "--capture" && hasValue) {
            options.capture = argv[++i];
        } else if (a == "--capture-seconds" && hasValue) {
            options.captureSeconds = std::atof(argv[++i]);
        } else {
            return false;
        }
    }
    return options.framesPerScene > 0 && options.captureSeconds > 0;
}

// One-minute load average, or -1 when `getloadavg` cannot report it. It is taken before and after
// the run so the report shows whether other work was competing.
double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Uses the first "model name" line of /proc/cpuinfo, or "unknown processor" when there is none.
// The result is joined with the count of online cores and the kernel release from `uname`.
std::string machine() {
    std::string model = "unknown processor";
    if (std::FILE* info = std::fopen("/proc/cpuinfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, info) != nullptr) {
            const std::string text = line;
            if (text.rfind("model name", 0) == 0) {
                // Skips the colon and the space after it.
                model = text.substr(text.find(':') + 2);
                // Drops the newline that `fgets` keeps at the end of the line.
                model.pop_back();
                break;
            }
        }
        std::fclose(info);
    }
    utsname name{};
    uname(&name);
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, Linux " + name.release;
}

std::string today() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    return text;
}

// On Linux `ru_maxrss` is in kilobytes, so dividing by 1024 gives megabytes. It is the peak of the
// whole process so far, demo run included.
double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The demo's physics world as the run left it: the container turned by
// half a degree and the world stepped, as each frame of the cube does.
double physicsStepUs() {
    // Starts from the angle the run left in `gCubeAngle`. Each step's wall time in milliseconds is
    // multiplied by 1e3 to give microseconds.
    std::vector<double> steps;
    float angle = gCubeAngle;
    for (int i = 0; i < PHYSICS_STEPS; ++i) {
        const double start = bench_clock::wallMs();
        Matrix4 turn;
        // The rotation is built on the graphics matrix stack and read back. The push/pop pair
        // leaves the current modelview matrix unchanged.
        gGraphics->pushMatrix();
        gGraphics->loadIdentity();
        gGraphics->rotate(angle, angle, -angle);
        gGraphics->getMatrix(MATRIX_MODELVIEW, &turn.m[0][0]);
        gFacesBody->setMatrix(turn);
        gGraphics->popMatrix();
        gPhysics->update(1000.0f / FPS);
        steps.push_back((bench_clock::wallMs() - start) * 1e3);
        angle += 0.5f;
    }
    return sample_stats::median(steps);
}

// Gives "7" for a one-order scene such as room+cube (7 to 7), and "2-6" for room.
std::string orderRange(const SceneWindow& scene) {
    return scene.firstOrder == scene.lastOrder
               ? std::to_string(scene.firstOrder)
               : std::to_string(scene.firstOrder) + "-" + std::to_string(scene.lastOrder);
}

// Averages the per-frame pixel counts. With no frames the divisor becomes 1, so the result is all
// zeros rather than a division by zero.
FrameWork meanWork(const std::vector<FrameWork>& frames) {
    FrameWork mean;
    for (const FrameWork& w : frames) {
        mean.opaquePixels += w.opaquePixels;
        mean.blendedPixels += w.blendedPixels;
        mean.linePixels += w.linePixels;
        mean.copiedPixels += w.copiedPixels;
        mean.clearedPixels += w.clearedPixels;
    }
    const auto n = static_cast<double>(frames.empty() ? 1 : frames.size());
    mean.opaquePixels /= n;
    mean.blendedPixels /= n;
    mean.linePixels /= n;
    mean.copiedPixels /= n;
    mean.clearedPixels /= n;
    return mean;
}

// Frame rate comes from the mean total frame time, so a mean of 20 ms gives 50 fps. The other
// times are medians, plus a nearest-rank 95th percentile. Pixel counts are divided by SCREEN_W ×
// SCREEN_H to give screens' worth; opaque and blended pixels count together.
SceneResult summarise(const SceneWindow& window, const SceneMeasurement& m) {
    SceneResult s;
    s.name = window.name;
    s.orders = orderRange(window);
    s.frames = static_cast<int>(m.frames.size());
    std::vector<double> total, callback, cpu, raster, swap, processCpu;
    for (const FrameTiming& f : m.frames) {
        total.push_back(f.totalMs());
        callback.push_back(f.callbackMs);
        cpu.push_back(f.mainCpuMs);
        raster.push_back(f.rasterMs);
        swap.push_back(f.swapMs);
        processCpu.push_back(f.processCpuMs);
    }
    const double mean = sample_stats::mean(total);
    s.fps = mean > 0 ? 1000.0 / mean : 0;
    s.medianMs = sample_stats::median(total);
    s.p95Ms = sample_stats::percentile(total, 0.95);
    s.callbackMs = sample_stats::median(callback);
    s.mainCpuMs = sample_stats::median(cpu);
    s.rasterMs = sample_stats::median(raster);
    s.swapMs = sample_stats::median(swap);
    s.processCpuMs = sample_stats::median(processCpu);
    const FrameWork work = meanWork(m.work);
    const double screen = static_cast<double>(SCREEN_W) * SCREEN_H;
    s.screens = (work.opaquePixels + work.blendedPixels) / screen;
    s.clearScreens = work.clearedPixels / screen;
    s.lineScreens = work.linePixels / screen;
    s.copyScreens = work.copiedPixels / screen;
    return s;
}

// The capture's own summary ends with "<speed>x real time".
double realTimeOf(const std::string& summary) {
    const std::size_t at = summary.find("x real time");
    if (at == std::string::npos) {
        return -1;
    }
    std::size_t begin = at;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(summary[begin - 1])) || summary[begin - 1] == '.')) {
        --begin;
    }
    return std::atof(summary.substr(begin, at - begin).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage(argv[0]);
        return 2;
    }
    if (options.help) {
        usage(argv[0]);
        return 0;
    }
    BenchResults results;
    results.date = today();
    results.machine = machine();
    results.buildType = TARVEX_BUILD_TYPE;
    // Stored as given, or "default" when the variable is unset.
    const char* threads = std::getenv("LP_NUM_THREADS");
    results.llvmpipeThreads = threads != nullptr ? threads : "default";
    results.loadBefore = loadAverage();

    std::string error;
    // The display must be prepared before the demo starts up, and before any GL call.
    DisplaySetup display;
    if (!display.prepare(error)) {
        std::fprintf(stderr, "tarvex-bench: %s\n", error.c_str());
        return 1;
    }
    results.display = display.kind();

    // Construction order matters: the meter holds the plan, the clock, the audio and the mixer,
    // and the metered OS holds the clock and the meter. The offline mixer is installed as the
    // audio layer before `startUp`, so the demo's sound goes through it.
    const ScenePlan plan = demoScenes(options.framesPerScene, options.scene);
    MixerLayer mixer(MixerLayer::Output::Offline);
    setAudioLayer(&mixer);
    VirtualClock clock(FPS, SEED);
    FrameAudio audio(mixer, FPS);
    FrameMeter meter(plan, clock, audio, mixer);
    MeteredOs os(clock, meter);

    // Taken before `startUp`, so `startupDemoMs` spans start-up through the first swap the meter
    // records.
    const double startUpAt = bench_clock::wallMs();
    startUp();
    // Called only after `startUp`, once a GL context exists; without occlusion queries no pixel
    // work could be counted, so the program exits with 1.
    if (!fragment_counter::init()) {
        std::fprintf(stderr, "tarvex-bench: this OpenGL has no occlusion queries\n");
        return 1;
    }
    runDemo();
    // An error reported by the metered OS, or a meter that never reached the end of the plan,
    // means the scene figures are incomplete.
    if (os.errorReported() || !meter.finished()) {
        std::fprintf(stderr, "tarvex-bench: the demo stopped before the last scene\n");
        return 1;
    }
    results.startupMs = meter.firstFrameMs();
    results.startupDemoMs = meter.firstSwapAt() - startUpAt;
    results.peakMb = peakMb();
    // Read while the demo's context is still alive, before `shutDown`.
    results.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // With --scene, only that scene is timed, and the physics, music and capture figures are
    // skipped.
    const bool everything = options.scene.empty();
    if (everything) {
        results.physicsStepUs = physicsStepUs();
    }

    // The qualified call runs the SdlOs version of `swapBuffers` directly, skipping any override
    // MeteredOs has.
    FillFloor floor(SCREEN_W, SCREEN_H, [&os] { os.platform::SdlOs::swapBuffers(); });
    // Plan index i and `meter.scenes()[i]` describe the same scene; untimed scenes are left out of
    // the results.
    for (std::size_t i = 0; i < plan.scenes.size(); ++i) {
        if (!plan.scenes[i].timed) {
            continue;
        }
        SceneResult scene = summarise(plan.scenes[i], meter.scenes()[i]);
        const FillFloor::Cost cost = floor.frameCost(meanWork(meter.scenes()[i].work), FLOOR_REPEATS);
        scene.floorMs = cost.wallMs;
        scene.floorCpuMs = cost.processCpuMs;
        results.scenes.push_back(scene);
    }
    // Shut down before the audio layer is cleared; `mixer` is local to main, so it outlives both
    // calls.
    shutDown();
    setAudioLayer(nullptr);

    if (everything) {
        // `measureMusic` needs no other Sound alive, which is why it runs only after `shutDown`
        // and the layer reset.
        const MusicCost music = measureMusic(MUSIC);
        results.musicSeconds = music.musicSeconds;
        results.playerMsPerSecond = music.playerMsPerSecond;
        results.referenceMsPerSecond = music.referenceMsPerSecond;
    }
    if (everything && !options.capture.empty()) {
        results.captureSeconds = options.captureSeconds;
        // The clip goes to a fixed temporary path and is deleted straight away. The speed is read
        // from the child's error stream, where the capture prints its summary.
        const ChildRun capture = runToEnd(
            {options.capture, "--end", std::to_string(options.captureSeconds), "-o", "/tmp/tarvex-bench-capture.mp4"});
        std::remove("/tmp/tarvex-bench-capture.mp4");
        if (capture.ran) {
            results.captureRealTime = realTimeOf(capture.errors);
            results.capturePeakMb = capture.peakMb;
        } else {
            std::fprintf(stderr, "tarvex-bench: the capture failed:\n%s", capture.errors.c_str());
        }
    }
    results.loadAfter = loadAverage();

    // The table is printed even when the JSON cannot be written; that failure still exits with 1.
    printTable(results);
    if (!options.json.empty()) {
        if (!writeJson(results, options.json)) {
            std::fprintf(stderr, "tarvex-bench: cannot write %s\n", options.json.c_str());
            return 1;
        }
        std::printf("\nwritten to %s\n", options.json.c_str());
    }
    return 0;
}
