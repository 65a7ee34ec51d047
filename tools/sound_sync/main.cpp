// ostrel-sound-sync: how far the music position a frame reads is from what
// the sound server plays. Plays the click song through the engine's Sound on
// the default audio device, records the server's null sink meanwhile and
// prints the offset, its spread and the position's smoothness. Run it under
// scripts/sound-server.sh run, which starts a private server with a sink
// named "out". Exit status 0 after a measurement, 77 without a server, 1 on
// other failures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sync_analysis.h"
#include "sync_probe.h"

namespace {

// Rate of the offline render and the analysis; it equals the rate sync_probe.cpp records at, and
// analyse compares recording and render frame by frame, so the two must agree.
constexpr int RATE = 44100;

void usage(const char* program) {
    std::printf(
        "Usage: %s [--orders N] [--load THREADS] [--poll-ms MS] [--kill-server-at S] [--json PATH] [--log PATH] "
        "[--rows]\n"
        "       [--no-record]\n"
        "Plays N orders of 64 rows of clicks (7.7 s each, default 2) and reports the offset between the\n"
        "position read and the sound heard. THREADS spin beside the reads (default 0), which come every MS\n"
        "milliseconds (default 1). --kill-server-at kills the server S seconds into the song. --log writes\n"
        "every read as CSV (seconds, song row, song seconds); --rows prints each click row's offset.\n"
        "--no-record only plays and reads (no server needed); the status is then 0 when the song played\n"
        "to its end.\n",
        program);
}

}  // namespace

int main(int argc, char** argv) {
    ProbeOptions options;
    std::string json, log;
    bool rows = false;
    // Options that take a value consume the next argument; such an option at the end without its
    // value falls through to the usage branch.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--orders" && hasValue) {
            options.song.orders = std::atoi(argv[++i]);
        } else if (a == "--load" && hasValue) {
            options.loadThreads = std::atoi(argv[++i]);
        } else if (a == "--poll-ms" && hasValue) {
            // --poll-ms is in milliseconds, stored in seconds: 5 becomes 0.005.
            options.pollSeconds = std::atof(argv[++i]) / 1000;
        } else if (a == "--kill-server-at" && hasValue) {
            options.killServerAt = std::atof(argv[++i]);
        } else if (a == "--json" && hasValue) {
            json = argv[++i];
        } else if (a == "--no-record") {
            options.record = false;
        } else if (a == "--rows") {
            rows = true;
        } else if (a == "--log" && hasValue) {
            log = argv[++i];
        } else {
            usage(argv[0]);
            // --help and -h exit 0 after the usage; an unknown option or a missing value exits 2.
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    // atoi and atof give 0 for text that is no number, so such input fails here; the poll period
    // must lie in (0, 0.1] seconds, at most 100 ms.
    if (options.song.orders < 1 || options.song.orders > 200 || options.loadThreads < 0 || options.pollSeconds <= 0 ||
        options.pollSeconds > 0.1) {
        std::fprintf(stderr, "an option is out of range\n");
        return 2;
    }

    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/ostrel-sync-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    options.workDir = pattern;
    const ProbeResult run = runProbe(options);
    std::vector<float> offline;
    if (run.error.empty() && options.record)
        offline = renderOffline(options.workDir + "/clicks.it", RATE);
    std::filesystem::remove_all(options.workDir);
    if (!run.error.empty()) {
        std::fprintf(stderr, "%s\n", run.error.c_str());
        // serverMissing is set whenever the recorder could not start, giving the 77 of an absent
        // server.
        return run.serverMissing ? 77 : 1;
    }

    if (!log.empty()) {
        std::ofstream out(log);
        out << "seconds,song_row,song_seconds\n";
        // Times are written relative to the moment playMusic returned.
        for (const Poll& p : run.polls)
            out << p.seconds - run.playSeconds << ',' << p.songRow << ',' << p.songSeconds << '\n';
    }
    if (!options.record) {
        // runProbe records a read before its loop can end, and an error would have returned above,
        // so polls is not empty.
        const Poll& last = run.polls.back();
        std::printf("played %.2f s of song in %.2f s; song ended: %s%s\n", last.songSeconds, run.runSeconds,
                    run.songEnded ? "yes" : "no", run.killedAt > 0 ? "; the server was killed" : "");
        // Without a recording only the engine's end-of-song report decides the status.
        return run.songEnded ? 0 : 1;
    }
    const SyncReport report = analyse(run, options.song, offline, RATE);
    if (rows)
        for (const auto& [row, offset] : report.rowOffsets) std::printf("row %d: %.1f ms\n", row, offset * 1000);
    std::printf("%s", describe(report).c_str());
    std::printf("run %.2f s, song ended: %s\n", run.runSeconds, run.songEnded ? "yes" : "no");
    if (!json.empty())
        std::ofstream(json) << toJson(report) << '\n';
    // A report error means the recording could not be laid against the song, so the printed
    // figures are incomplete.
    return report.error.empty() ? 0 : 1;
}
