// What a probe run says about picture and sound: the offset between the
// position the frames read and what the sink played, how smoothly the
// position moved, and whether the recording is the music.
//
// Signs: a positive offset means the position read runs ahead of the sound
// (the picture shows what is yet to be heard).
#pragma once

#include <string>
#include <vector>

#include "sync_probe.h"

struct Spread {
    size_t count = 0;
    double median = 0, p5 = 0, p95 = 0, max = 0;  // seconds
};
Spread spreadOf(std::vector<double> values);

struct SyncReport {
    std::string error;  // empty when the recording could be laid against the song
    size_t clicksInSong = 0;
    size_t clicksHeard = 0;
    // Each click row: when the sink played its first frame, minus when a read
    // first reported that row (the row's first frame as the reads see it).
    Spread rowOffset;
    std::vector<std::pair<int, double>> rowOffsets;  // each click row and its offset
    // Each read with a song time: when the sink played that song time, minus
    // when it was read.
    Spread timeOffset;
    // Reads about one video frame apart: |song time advanced - time passed|.
    Spread smoothness;
    size_t unevenSteps = 0;  // of those, the ones off by more than UNEVEN
    static constexpr double UNEVEN = 0.002;
    double pollInterval = 0;     // median time between two reads
    double recordingSpread = 0;  // of the recorder's timestamps (p95)
    // The song's span in the recording against the offline render.
    double lengthDifference = 0;  // seconds, recorded minus offline
    double loudnessDb = 0;        // RMS, recorded over offline
    // After the server was killed: how far the song time moved, and in what time.
    double advancedAfterKill = 0;
    double timeAfterKill = 0;
};

SyncReport analyse(const ProbeResult& run, const ClickSong& song, const std::vector<float>& offline, int rate);

std::string describe(const SyncReport& report);
std::string toJson(const SyncReport& report);
