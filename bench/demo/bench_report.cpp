/*
 * Turns one run's BenchResults into two outputs without changing them: printTable writes a
 * fixed-width scene table, its legend and a list of goals marked met or MISSED to stdout, and
 * writeJson writes the same figures to a file. Goal thresholds are the constants below. Negative
 * values in BenchResults mean a figure was not measured; printTable prints "not measured" for the
 * audio and capture figures, while writeJson writes every value as it is.
 */
#include "bench_report.h"

#include <cstdio>

namespace {

// One frame at 60 frames per second, about 16.67 ms; the p95 goal compares against this exact
// value rather than the rounded 16.7 in its label.
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr double FLOOR_CPU_MULTIPLE_GOAL = 1.5;  // processor time against the floor's
// The spread goal is p95 divided by median, so a 13 ms p95 over a 10 ms median gives 1.30x, which
// is still met.
constexpr double P95_OVER_MEDIAN_GOAL = 1.3;
constexpr double STARTUP_GOAL_MS = 250.0;
constexpr double STARTUP_DEMO_GOAL_MS = 150.0;
constexpr double AUDIO_GOAL_MS_PER_S = 10.0;  // 1 % of one core
constexpr double MEMORY_GOAL_MB = 140.0;
constexpr double CAPTURE_REAL_TIME_GOAL = 0.75;

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Wraps text in double quotes for JSON, putting a backslash before each quote or backslash, so a"b
// becomes "a\"b"; every other character is copied unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

void printTable(const BenchResults& r) {
    std::printf("tarvex-bench %s on %s\n", r.date.c_str(), r.machine.c_str());
    std::printf("%s, %s, %s build, LP_NUM_THREADS=%s, load %.2f before / %.2f after\n\n", r.renderer.c_str(),
                r.display.c_str(), r.buildType.c_str(), r.llvmpipeThreads.c_str(), r.loadBefore, r.loadAfter);
    std::printf("%-13s %-5s %6s %5s %6s %6s | %6s %6s %6s %5s | %6s %5s %5s %5s | %6s %6s %5s | %6s %6s\n", "scene",
                "order", "frames", "fps", "median", "p95", "callbk", "mainCP", "raster", "swap", "screen", "lines",
                "copy", "clear", "allCPU", "floor", "flCPU", "xfloor", "xflCPU");
    for (const SceneResult& s : r.scenes) {
        // The last two columns divide median wall time and process CPU by the floor's; a zero
        // floor prints 0.00 instead of dividing, while a 12 ms median over an 8 ms floor prints
        // 1.50.
        std::printf(
            "%-13s %-5s %6d %5.1f %6.2f %6.2f | %6.2f %6.2f %6.2f %5.2f | %6.2f %5.2f %5.2f %5.2f | %6.2f %6.2f %5.1f "
            "| "
            "%6.2f %6.2f\n",
            s.name.c_str(), s.orders.c_str(), s.frames, s.fps, s.medianMs, s.p95Ms, s.callbackMs, s.mainCpuMs,
            s.rasterMs, s.swapMs, s.screens, s.lineScreens, s.copyScreens, s.clearScreens, s.processCpuMs, s.floorMs,
            s.floorCpuMs, s.floorMs > 0 ? s.medianMs / s.floorMs : 0.0,
            s.floorCpuMs > 0 ? s.processCpuMs / s.floorCpuMs : 0.0);
    }
    std::printf(
        "(milliseconds per frame at 1024 x 768, medians but p95. callbk: the frame callback up to the swap,\n"
        " mainCP: the main thread's processor time in it; raster: glFinish before the swap. screen, lines,\n"
        " copy, clear: pixels filled, drawn as lines, copied and cleared, in screens. allCPU: processor time of all "
        "threads.\n"
        " floor: the same pixels drawn as simply as OpenGL allows (flCPU: its processor time); xfloor:\n"
        " median over floor; xflCPU: the same in processor time, steadier on a shared machine)\n\n");

    std::printf("%-44s %12s  %s\n", "goal", "now", "");
    for (const SceneResult& s : r.scenes) {
        std::printf("%-44s %9.2f ms  %s\n", ("p95 frame <= 16.7 ms: " + s.name).c_str(), s.p95Ms,
                    verdict(s.p95Ms <= FRAME_BUDGET_MS));
    }
    for (const SceneResult& s : r.scenes) {
        // A zero median yields a spread of 0, which reads as met.
        const double spread = s.medianMs > 0 ? s.p95Ms / s.medianMs : 0.0;
        std::printf("%-44s %10.2fx  %s\n", ("p95 within 1.3x of the median: " + s.name).c_str(), spread,
                    verdict(spread <= P95_OVER_MEDIAN_GOAL));
    }
    for (const SceneResult& s : r.scenes) {
        // Process CPU against the floor's CPU, which the legend calls steadier on a shared
        // machine; an unmeasured floor of 0 gives 0x and so reads as met.
        const double multiple = s.floorCpuMs > 0 ? s.processCpuMs / s.floorCpuMs : 0.0;
        std::printf("%-44s %10.2fx  %s\n", ("within 1.5x of its floor (CPU): " + s.name).c_str(), multiple,
                    verdict(multiple <= FLOOR_CPU_MULTIPLE_GOAL));
    }
    std::printf("%-44s %9.0f ms  %s\n", "start-up < 250 ms", r.startupMs, verdict(r.startupMs < STARTUP_GOAL_MS));
    std::printf("%-44s %9.0f ms  %s\n", "the demo's own start-up < 150 ms", r.startupDemoMs,
                verdict(r.startupDemoMs < STARTUP_DEMO_GOAL_MS));
    if (r.playerMsPerSecond < 0) {
        std::printf("%-44s %12s  not measured\n", "audio < 1 % of one core", "-");
    } else {
        // Milliseconds of processor time per second of music, divided by 10, is a percentage of
        // one core: 5 ms/s prints 0.500 %.
        std::printf("%-44s %7.2f ms/s  %s (%.3f %% of a core)\n", "audio < 1 % of one core", r.playerMsPerSecond,
                    verdict(r.playerMsPerSecond < AUDIO_GOAL_MS_PER_S), r.playerMsPerSecond / 10.0);
    }
    // Needs both audio figures, and divides only when the reference is above zero: 4 ms/s against
    // 8 ms/s prints 0.50x and met.
    if (r.referenceMsPerSecond > 0 && r.playerMsPerSecond >= 0) {
        std::printf("%-44s %7.2f ms/s  %s (ours %.2fx its cost)\n", "audio no slower than openmpt123",
                    r.referenceMsPerSecond, verdict(r.playerMsPerSecond <= r.referenceMsPerSecond),
                    r.playerMsPerSecond / r.referenceMsPerSecond);
    } else {
        std::printf("%-44s %12s  not measured (openmpt123 missing or failed)\n", "audio no slower than openmpt123",
                    "-");
    }
    std::printf("%-44s %9.1f MB  %s\n", "peak memory < 140 MB: the player", r.peakMb,
                verdict(r.peakMb < MEMORY_GOAL_MB));
    // captureRealTime keeps its -1 default unless a capture ran, so both capture rows are printed
    // or skipped on it alone.
    if (r.captureRealTime > 0) {
        std::printf("%-44s %9.1f MB  %s\n", "peak memory < 140 MB: a capture", r.capturePeakMb,
                    verdict(r.capturePeakMb < MEMORY_GOAL_MB));
        std::printf("%-44s %10.2fx  %s (the first %.0f s to MP4)\n", "capture at >= 0.75x real time", r.captureRealTime,
                    verdict(r.captureRealTime >= CAPTURE_REAL_TIME_GOAL), r.captureSeconds);
    } else {
        std::printf("%-44s %12s  not measured\n", "capture at >= 0.75x real time", "-");
    }
    if (r.physicsStepUs >= 0) {
        std::printf("\nphysics: one step of the container with three coins: %.1f us\n", r.physicsStepUs);
    }
}

bool writeJson(const BenchResults& r, const std::string& path) {
    // Opening with "w" truncates any existing file at path; if the open fails, nothing is written
    // and false is returned.
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "{\n  \"date\": %s,\n  \"machine\": %s,\n  \"renderer\": %s,\n  \"display\": %s,\n",
                 quoted(r.date).c_str(), quoted(r.machine).c_str(), quoted(r.renderer).c_str(),
                 quoted(r.display).c_str());
    std::fprintf(out,
                 "  \"build_type\": %s,\n  \"llvmpipe_threads\": %s,\n  \"load_before\": %.2f,\n"
                 "  \"load_after\": %.2f,\n  \"scenes\": [\n",
                 quoted(r.buildType).c_str(), quoted(r.llvmpipeThreads).c_str(), r.loadBefore, r.loadAfter);
    // Each scene takes one line, with a comma after every entry but the last, so the array stays
    // valid JSON.
    for (std::size_t i = 0; i < r.scenes.size(); ++i) {
        const SceneResult& s = r.scenes[i];
        std::fprintf(out,
                     "    {\"name\": %s, \"orders\": %s, \"frames\": %d, \"fps\": %.2f, \"median_ms\": %.3f, "
                     "\"p95_ms\": %.3f, \"callback_ms\": %.3f, \"main_cpu_ms\": %.3f, \"raster_ms\": %.3f, "
                     "\"swap_ms\": %.3f, \"process_cpu_ms\": %.3f, \"fill_screens\": %.3f, \"line_screens\": %.3f, "
                     "\"copy_screens\": %.3f, \"clear_screens\": %.3f, \"floor_ms\": %.3f, \"floor_cpu_ms\": %.3f}%s\n",
                     quoted(s.name).c_str(), quoted(s.orders).c_str(), s.frames, s.fps, s.medianMs, s.p95Ms,
                     s.callbackMs, s.mainCpuMs, s.rasterMs, s.swapMs, s.processCpuMs, s.screens, s.lineScreens,
                     s.copyScreens, s.clearScreens, s.floorMs, s.floorCpuMs, i + 1 < r.scenes.size() ? "," : "");
    }
    // Unmeasured figures are written with their -1 defaults rather than left out, so a reader must
    // treat negatives as missing.
    std::fprintf(out,
                 "  ],\n  \"startup_ms\": %.1f,\n  \"startup_demo_ms\": %.1f,\n  \"peak_mb\": %.1f,\n"
                 "  \"physics_step_us\": %.2f,\n  \"music_seconds\": %.3f,\n  \"player_ms_per_s\": %.3f,\n"
                 "  \"openmpt123_ms_per_s\": %.3f,\n  \"capture_seconds\": %.1f,\n  \"capture_real_time\": %.3f,\n"
                 "  \"capture_peak_mb\": %.1f\n}\n",
                 r.startupMs, r.startupDemoMs, r.peakMb, r.physicsStepUs, r.musicSeconds, r.playerMsPerSecond,
                 r.referenceMsPerSecond, r.captureSeconds, r.captureRealTime, r.capturePeakMb);
    // fclose flushes buffered output, so a write error that only shows up there still makes the
    // result false.
    return std::fclose(out) == 0;
}
