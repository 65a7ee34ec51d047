/*
 * Measures the cost of playing a module. openmpt123 --info gives the module's length; the Sound
 * module then plays that many seconds offline on this thread, timed by thread CPU; openmpt123 then
 * decodes the module in a child process for comparison. Both figures are CPU milliseconds divided
 * by the length, and the reference is measured only when the length was actually known.
 */
#include "music_cost.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>

#include "bench_clock.h"
#include "child_run.h"
#include "sound/mixer_layer.h"
#include "sound/sound.h"

namespace {

constexpr int RATE = 44100;
constexpr int FPS = 60;
constexpr unsigned SPECTRUM_VALUES = 512;
// When openmpt123 cannot tell the length.
constexpr double DEFAULT_SECONDS = 180.0;

// "Duration...: 03:19.680" in openmpt123's description of the module.
double moduleSeconds(const std::string& module) {
    // `mkstemp` creates a unique file; it is closed at once and the shell redirect then overwrites
    // it.
    char infoPath[] = "/tmp/tarvex-bench-info-XXXXXX";
    const int fd = mkstemp(infoPath);
    if (fd < 0) {
        return -1;
    }
    close(fd);
    const std::string command = "openmpt123 --info '" + module + "' > " + infoPath + " 2>&1";
    double seconds = -1;
    if (std::system(command.c_str()) == 0) {
        if (std::FILE* info = std::fopen(infoPath, "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, info) != nullptr) {
                int minutes = 0;
                double rest = 0;
                // The last matching line wins. "Duration: 03:19.680" gives 3 × 60 + 19.68 = 199.68
                // seconds.
                if (std::strncmp(line, "Duration", 8) == 0 &&
                    std::sscanf(std::strchr(line, ':') + 1, "%d:%lf", &minutes, &rest) == 2) {
                    seconds = minutes * 60.0 + rest;
                }
            }
            std::fclose(info);
        }
    }
    std::remove(infoPath);
    return seconds;
}

double playerMs(const std::string& module, double seconds) {
    MixerLayer mixer(MixerLayer::Output::Offline);
    setAudioLayer(&mixer);
    double elapsed = -1;
    try {
        Sound sound(RATE, false);
        sound.loadMusic(module, false, false);
        sound.playMusic();
        const auto frames = static_cast<long>(seconds * FPS);
        const double start = bench_clock::threadCpuMs();
        for (long f = 0; f < frames; ++f) {
            // Integer division spreads RATE across the frames so their shares always add up to (f
            // + 1) × RATE / FPS. At 44100 and 60 every share is 735.
            const long share = (f + 1) * RATE / FPS - f * RATE / FPS;
            mixer.advance(static_cast<std::size_t>(share), nullptr);
            sound.getMusicSpectrum(SPECTRUM_VALUES);
        }
        elapsed = bench_clock::threadCpuMs() - start;
        sound.freeMusic();
    } catch (int) {
        elapsed = -1;
    }
    setAudioLayer(nullptr);
    return elapsed;
}

}  // namespace

MusicCost measureMusic(const std::string& module) {
    MusicCost cost;
    const double known = moduleSeconds(module);
    cost.musicSeconds = known > 0 ? known : DEFAULT_SECONDS;
    const double ms = playerMs(module, cost.musicSeconds);
    if (ms >= 0) {
        cost.playerMsPerSecond = ms / cost.musicSeconds;
    }
    // Only a known length gives a fair divisor for openmpt123's own full decode.
    if (known > 0) {
        const ChildRun reference = runToEnd({"openmpt123", "--quiet", "--batch", "--stdout", "--samplerate",
                                             std::to_string(RATE), "--channels", "2", module});
        if (reference.ran) {
            cost.referenceMsPerSecond = reference.cpuMs / known;
        }
    }
    return cost;
}
