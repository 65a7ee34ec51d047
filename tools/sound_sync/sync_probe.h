// The sync probe: plays the click song through the engine's Sound module on
// the default audio device (the sound server, when there is one), reads the
// music's position the way the demo's frames do, and records the sink's
// monitor meanwhile. What it returns is laid against the recording by
// sync_analysis.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "click_song.h"
#include "monitor_recorder.h"

struct ProbeOptions {
    ClickSong song;
    std::string workDir;         // the module is written here
    double pollSeconds = 0.001;  // between two reads of the position
    int loadThreads = 0;         // threads spinning beside the reads, as rendering would
    double killServerAt = -1;    // seconds into the song; the server's pid is in $OSTREL_SOUND_SERVER_DIR/pid
    std::string monitor = "out.monitor";
    bool record = true;
};

struct Poll {
    double seconds;      // steady clock, just after the reads
    int songRow;         // order * ClickSong::ROWS + row
    double songSeconds;  // the song time the frame reads; -1 when the engine does not say
    float level;         // sum of the 512-value spectrum
};

struct ProbeResult {
    std::string error;  // empty on success
    bool serverMissing = false;
    std::vector<Poll> polls;
    std::vector<float> recording;  // mono, at the recorder's rate
    RecordingClock recordingClock;
    double playSeconds = 0;  // when playMusic returned
    double killedAt = -1;    // when the server was killed, steady clock
    bool songEnded = false;  // the engine said so before the time ran out
    double runSeconds = 0;   // from playMusic to the end of the run
};

ProbeResult runProbe(const ProbeOptions& options);

// The click song rendered offline through the same Sound module calls, mono.
std::vector<float> renderOffline(const std::string& modulePath, int rate);
