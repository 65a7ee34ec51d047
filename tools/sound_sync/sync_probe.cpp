/*
 * Runs one measurement: writes the click song as a module into workDir, starts the monitor
 * recorder unless recording is off and lets its clock settle, optionally starts spinning threads,
 * then plays the song through Sound and reads the position in a loop until shortly after the
 * engine reports the end or a deadline passes, optionally killing the server partway. Afterwards
 * it collects the recording and builds its RecordingClock. renderOffline plays the same module
 * through Sound with an offline MixerLayer installed by setAudioLayer, pulling blocks until the
 * song ends.
 */
#include "sync_probe.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sound/mixer_layer.h"
#include "sound/sound.h"

namespace {

constexpr int RATE = 44100;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool killServer() {
    const char* dir = std::getenv("OSTREL_SOUND_SERVER_DIR");
    if (!dir)
        return false;
    std::ifstream file(std::string(dir) + "/pid");
    long pid = 0;
    // False when the variable is unset, the file is missing or holds no positive number, or kill
    // fails.
    return file >> pid && pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

// What a frame of the demo reads, in the demo's order.
Poll readPosition(Sound& sound) {
    Poll p{};
    const float* spectrum = sound.getMusicSpectrum(512);
    p.level = 0;
    for (int i = 0; i < 512; ++i) p.level += spectrum[i];
    // Flattens the position: order 1, row 3 becomes ROWS + 3.
    p.songRow = static_cast<int>(sound.getMusicOrder() * ClickSong::ROWS + sound.getMusicRow());
    p.songSeconds = sound.getMusicSeconds();
    p.seconds = steadySeconds();
    return p;
}

}  // namespace

ProbeResult runProbe(const ProbeOptions& options) {
    ProbeResult result;
    const std::string module = options.workDir + "/clicks.it";
    saveClickSong(options.song, module);

    MonitorRecorder recorder;
    if (options.record && !recorder.start(options.monitor, RATE, result.error)) {
        result.serverMissing = true;
        return result;
    }

    if (options.record)
        std::this_thread::sleep_for(std::chrono::duration<double>(RecordingClock::SETTLE + 0.5));

    std::atomic<bool> loading{true};
    std::vector<std::thread> load;
    for (int i = 0; i < options.loadThreads; ++i)
        load.emplace_back([&loading] {
            // volatile keeps the busy loop from being optimised away; relaxed order is enough for
            // a plain stop flag.
            volatile double sink = 0;
            while (loading.load(std::memory_order_relaxed)) sink = sink + 1.0;
        });

    try {
        Sound sound(RATE, false);
        sound.loadMusic(module, false, false);
        sound.setMusicVolume(10000);
        sound.update(100);
        sound.playMusic();
        result.playSeconds = steadySeconds();
        // The deadline is the song's length plus 10 s, for when the engine never reports the end.
        const double giveUp = result.playSeconds + options.song.seconds() + 10.0;
        double endSeen = -1;
        for (;;) {
            const Poll p = readPosition(sound);
            result.polls.push_back(p);
            if (options.killServerAt >= 0 && result.killedAt < 0 &&
                p.seconds - result.playSeconds >= options.killServerAt) {
                // A failed kill is marked -2, which the analysis treats as no kill.
                result.killedAt = killServer() ? steadySeconds() : -2;
            }
            if (endSeen < 0 && sound.hasMusicEnded()) {
                endSeen = p.seconds;
                result.songEnded = true;
            }
            // A little past the end, so that the recording holds the last click's tail.
            if ((endSeen >= 0 && p.seconds > endSeen + 0.3) || p.seconds > giveUp)
                break;
            std::this_thread::sleep_for(std::chrono::duration<double>(options.pollSeconds));
        }
        result.runSeconds = steadySeconds() - result.playSeconds;
        sound.freeMusic();
    } catch (int) {
        result.error = "the Sound module could not be created or could not load the song";
    }
    // The spinners are stopped and joined on both paths, after the loop or after the catch.
    loading = false;
    for (auto& t : load) t.join();

    if (options.record) {
        // What was handed to the server just before the end is still on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        recorder.stop();
        result.recording = recorder.samples();
        // The recorder is stopped before its samples and anchors are copied, so both end at the
        // same read.
        result.recordingClock = RecordingClock(recorder.anchors(), RATE);
    }
    return result;
}

std::vector<float> renderOffline(const std::string& modulePath, int rate) {
    MixerLayer offline(MixerLayer::Output::Offline);
    setAudioLayer(&offline);
    std::vector<float> mono;
    {
        Sound sound(rate, false);
        sound.loadMusic(modulePath, false, false);
        sound.setMusicVolume(10000);
        sound.playMusic();
        std::vector<float> block(2 * 1024);
        while (!sound.hasMusicEnded()) {
            // Interleaved stereo, 1024 frames per block, averaged to mono; the block in which the
            // song ends is kept whole.
            offline.advance(1024, block.data());
            for (size_t i = 0; i < 1024; ++i) mono.push_back(0.5f * (block[2 * i] + block[2 * i + 1]));
        }
    }
    // The inner scope destroys the Sound before the offline layer is unset and goes out of scope.
    setAudioLayer(nullptr);
    return mono;
}
