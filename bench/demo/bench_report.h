// The results of one run of tarvex-bench: a table for people on stdout, and
// the same figures as JSON for keeping.
#pragma once

#include <string>
#include <vector>

struct SceneResult {
    std::string name;
    std::string orders;
    int frames = 0;
    double fps = 0;  // 1000 / mean frame time
    double medianMs = 0;
    double p95Ms = 0;
    double callbackMs = 0;  // medians of the parts
    double mainCpuMs = 0;
    double rasterMs = 0;
    double swapMs = 0;
    double processCpuMs = 0;  // median processor time of all threads per frame
    double screens = 0;       // pixels touched, in screens of 1024 x 768: fill, lines, copies
    double lineScreens = 0;
    double copyScreens = 0;
    double clearScreens = 0;
    double floorMs = 0;
    double floorCpuMs = 0;
};

struct BenchResults {
    std::string date;
    std::string machine;
    std::string renderer;
    std::string display;
    std::string buildType;
    std::string llvmpipeThreads;
    double loadBefore = 0;  // one-minute load average at the start
    double loadAfter = 0;
    std::vector<SceneResult> scenes;
    double startupMs = 0;       // process start to the first presented frame
    double startupDemoMs = 0;   // of which the demo's own start-up (startUp() to the first swap)
    double peakMb = 0;          // this process, over the scenes
    double physicsStepUs = -1;  // -1: not measured, as below
    double musicSeconds = -1;
    double playerMsPerSecond = -1;
    double referenceMsPerSecond = -1;
    double captureSeconds = 0;    // the stretch captured
    double captureRealTime = -1;  // its render speed against real time
    double capturePeakMb = -1;
};

void printTable(const BenchResults& results);
bool writeJson(const BenchResults& results, const std::string& path);
