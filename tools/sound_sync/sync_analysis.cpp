/*
 * Lays the probe's reads against the recording. Click onsets are found in the offline render and
 * in the recording, the heard clicks are matched to song clicks to get (song frame, steady time)
 * pairs, and the nearest pair then says when the sink played any song frame. Those times are
 * compared with the reads for row changes, for each read's song time and for steps between reads
 * about a video frame apart, each summarised by spreadOf; the recording's length and loudness are
 * checked against the render, and the song's movement after a server kill is measured. describe
 * and toJson format the resulting SyncReport.
 */
#include "sync_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double VIDEO_FRAME = 1.0 / 60;
// A click starts where the signal first exceeds ONSET of its peak after
// QUIET seconds below SILENCE of it. Nothing but the clicks sounds, and the
// same detector runs on the recording and on the offline render, so the
// decoder's volume ramp delays both alike.
constexpr float ONSET = 0.25f;
constexpr float SILENCE = 0.01f;
constexpr double QUIET = 0.02;

// Thresholds are fractions of the signal's own peak: with a peak of 0.8 an onset needs more than
// 0.2 and silence means under 0.008, and QUIET asks for 882 silent frames at 44100 Hz before the
// next onset can fire.
std::vector<double> onsets(const std::vector<float>& x, int rate) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    std::vector<double> found;
    const size_t quietFrames = static_cast<size_t>(QUIET * rate);
    size_t quiet = quietFrames;
    bool armed = true;  // by a long enough silence
    for (size_t i = 0; i < x.size(); ++i) {
        const float a = std::fabs(x[i]);
        quiet = a < SILENCE * peak ? quiet + 1 : 0;
        armed = armed || quiet >= quietFrames;
        if (armed && a > ONSET * peak) {
            found.push_back(double(i));
            armed = false;
        }
    }
    return found;
}

double rmsOf(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < x.size(); ++i) sum += double(x[i]) * x[i];
    // Dividing by count even when x ends earlier counts the missing frames as silence; a count of
    // 0 gives 0.
    return count ? std::sqrt(sum / count) : 0;
}

size_t lastSound(const std::vector<float>& x) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    for (size_t i = x.size(); i-- > 0;)
        if (std::fabs(x[i]) > SILENCE * peak)
            return i;
    return 0;
}

}  // namespace

Spread spreadOf(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    // Nearest rank with rounding: with 11 values p95 is index 10 and the median index 5.
    auto at = [&](double q) { return values[std::min(values.size() - 1, size_t(q * (values.size() - 1) + 0.5))]; };
    s.median = at(0.5);
    s.p5 = at(0.05);
    s.p95 = at(0.95);
    s.max = values.back();
    return s;
}

SyncReport analyse(const ProbeResult& run, const ClickSong& song, const std::vector<float>& offline, int rate) {
    SyncReport report;
    const std::vector<int> clickRows = song.clickRows();
    const std::vector<double> songClicks = onsets(offline, rate);
    const std::vector<double> heard = onsets(run.recording, rate);
    report.clicksInSong = songClicks.size();
    report.recordingSpread = run.recordingClock.spread();
    // The render's click count must equal the song's click rows, since song click i is taken to be
    // click row i.
    if (songClicks.size() != clickRows.size()) {
        report.error = "the offline render has " + std::to_string(songClicks.size()) + " clicks, the song " +
                       std::to_string(clickRows.size());
        return report;
    }
    if (heard.empty()) {
        report.error = "the recording holds no click";
        return report;
    }

    // Which song click each heard click is. The song starts with a click and
    // the recording starts before it; after that each heard click is the
    // song click nearest to where the previous match puts it, within half a
    // click interval. A dropout on the way (an underrun) shifts the sound
    // against the song, and the matching follows the shift.
    const double halfInterval = 0.5 * song.clickEvery * ClickSong::ROW_SECONDS * rate;
    std::vector<std::pair<double, double>> heardClicks;  // song frame, steady seconds
    // heard[0] is taken as song click 0, so start is where song frame 0 lies in the recording, in
    // frames.
    double shift = heard[0] - songClicks[0];
    const double start = shift;
    size_t next = 0;
    for (double h : heard) {
        while (next < songClicks.size() && songClicks[next] + shift < h - halfInterval) ++next;
        if (next == songClicks.size())
            break;
        if (std::fabs(songClicks[next] + shift - h) < halfInterval) {
            // Re-anchoring on each match lets the shift follow a dropout: after a 0.05 s gap every
            // later click comes 2205 frames later at 44100 Hz.
            shift = h - songClicks[next];
            heardClicks.emplace_back(songClicks[next], run.recordingClock.timeOf(h));
            ++next;
        }
    }
    report.clicksHeard = heardClicks.size();
    auto heardAt = [&](double songFrame) {
        auto nearest = std::min_element(heardClicks.begin(), heardClicks.end(), [&](const auto& a, const auto& b) {
            return std::fabs(a.first - songFrame) < std::fabs(b.first - songFrame);
        });
        // Between matched clicks the sink is taken to play at rate: a click at song frame 44100
        // heard at 1002.0 s puts frame 48510 at 1002.1 s.
        return nearest->second + (songFrame - nearest->first) / rate;
    };

    // Rows: a row's first frame against the first read that reported it.
    const double rowFrames = ClickSong::ROW_SECONDS * rate;
    std::vector<double> rowOffsets;
    for (int row : clickRows) {
        auto first = std::find_if(run.polls.begin(), run.polls.end(), [&](const Poll& p) {
            return p.songRow >= row && (row > 0 || p.seconds > run.playSeconds);
        });
        // Row 0 is reported before the song starts; only later rows change.
        if (row == 0 || first == run.polls.end() || first == run.polls.begin())
            continue;
        // Positive when the sound comes after the read, the picture being ahead.
        rowOffsets.push_back(heardAt(row * rowFrames) - first->seconds);
        report.rowOffsets.emplace_back(row, rowOffsets.back());
    }
    report.rowOffset = spreadOf(rowOffsets);

    // Song time: every read inside the song, and video-frame steps.
    std::vector<double> timeOffsets, steps, intervals;
    const Poll* previousFrame = nullptr;
    const double songEnd = double(songClicks.back()) / rate;
    for (size_t i = 0; i < run.polls.size(); ++i) {
        const Poll& p = run.polls[i];
        if (i > 0)
            intervals.push_back(p.seconds - run.polls[i - 1].seconds);
        // Reads at or before song time 0, the -1 of no report among them, and reads past the last
        // click onset are left out of the offsets and steps.
        if (p.songSeconds <= 0 || p.songSeconds > songEnd)
            continue;
        timeOffsets.push_back(heardAt(p.songSeconds * rate) - p.seconds);
        // A read becomes the next video frame only once at least 1/60 s has passed since the
        // previous one, as a 60 Hz picture would sample.
        if (!previousFrame || p.seconds - previousFrame->seconds >= VIDEO_FRAME) {
            if (previousFrame && previousFrame->songSeconds > 0) {
                steps.push_back(
                    std::fabs((p.songSeconds - previousFrame->songSeconds) - (p.seconds - previousFrame->seconds)));
                // For example 16.7 ms elapsed while the song advanced 19.0 ms gives a step of 2.3
                // ms, more than UNEVEN's 2 ms.
                report.unevenSteps += steps.back() > SyncReport::UNEVEN;
            }
            previousFrame = &p;
        }
    }
    report.timeOffset = spreadOf(timeOffsets);
    report.smoothness = spreadOf(steps);
    report.pollInterval = spreadOf(intervals).median;

    // The song's span: from its first frame in the recording to its last sound.
    const double songStart = start + 0.0;
    // Only when song frame 0 falls inside the recording; otherwise the length difference and
    // loudness stay 0.
    if (songStart >= 0 && songStart < double(run.recording.size())) {
        const size_t from = static_cast<size_t>(songStart);
        const size_t offlineEnd = lastSound(offline);
        const size_t recordedEnd = lastSound(run.recording);
        // The recorded song runs from start to its last sound: with start 100000, last sound
        // 440000 and the render's 339000, the difference is 1000 frames, about +22.7 ms at 44100
        // Hz.
        report.lengthDifference = (double(recordedEnd) - songStart - double(offlineEnd)) / rate;
        const double recorded = rmsOf(run.recording, from, offlineEnd + 1);
        const double reference = rmsOf(offline, 0, offlineEnd + 1);
        // The 1e-9 floor keeps log10 finite for silence; a recorded RMS half the render's gives
        // about -6.02 dB.
        report.loudnessDb = 20 * std::log10(std::max(recorded, 1e-9) / std::max(reference, 1e-9));
    }

    // killedAt is -1 without a kill and -2 when the kill failed, so only a kill that was made is
    // measured.
    if (run.killedAt > 0) {
        // Ends as the last read at or before the kill.
        const Poll* before = nullptr;
        for (const Poll& p : run.polls)
            if (p.seconds <= run.killedAt)
                before = &p;
        const Poll& last = run.polls.back();
        if (before) {
            report.advancedAfterKill = last.songSeconds >= 0
                                           ? last.songSeconds - before->songSeconds
                                           : (last.songRow - before->songRow) * ClickSong::ROW_SECONDS;
            report.timeAfterKill = last.seconds - before->seconds;
        }
    }
    return report;
}

std::string describe(const SyncReport& r) {
    char text[2048];
    auto ms = [](double s) { return s * 1000; };
    std::snprintf(text, sizeof text,
                  "clicks heard %zu of %zu; recorder timestamps within %.2f ms (p95); reads every %.2f ms\n"
                  "row offset (picture ahead of sound): median %.1f ms, p5 %.1f, p95 %.1f over %zu rows\n"
                  "song-time offset: median %.1f ms, p5 %.1f, p95 %.1f over %zu reads\n"
                  "smoothness |advance - elapsed| per video frame: median %.2f ms, p95 %.2f, max %.2f, %zu over 2 ms "
                  "of %zu\n"
                  "recording vs offline render: length %+.1f ms, loudness %+.2f dB\n",
                  r.clicksHeard, r.clicksInSong, ms(r.recordingSpread), ms(r.pollInterval), ms(r.rowOffset.median),
                  ms(r.rowOffset.p5), ms(r.rowOffset.p95), r.rowOffset.count, ms(r.timeOffset.median),
                  ms(r.timeOffset.p5), ms(r.timeOffset.p95), r.timeOffset.count, ms(r.smoothness.median),
                  ms(r.smoothness.p95), ms(r.smoothness.max), r.unevenSteps, r.smoothness.count, ms(r.lengthDifference),
                  r.loudnessDb);
    std::string out = text;
    if (r.timeAfterKill > 0) {
        std::snprintf(text, sizeof text, "after the server was killed: song advanced %.2f s in %.2f s\n",
                      r.advancedAfterKill, r.timeAfterKill);
        out += text;
    }
    if (!r.error.empty())
        out += "error: " + r.error + "\n";
    return out;
}

std::string toJson(const SyncReport& r) {
    char text[1024];
    // Only numbers are printed, so no string needs escaping; the error is not part of the JSON.
    std::snprintf(text, sizeof text,
                  "{\"clicks_heard\": %zu, \"clicks_in_song\": %zu, \"row_offset_median_ms\": %.2f, "
                  "\"row_offset_p5_ms\": %.2f, \"row_offset_p95_ms\": %.2f, \"time_offset_median_ms\": %.2f, "
                  "\"time_offset_p5_ms\": %.2f, \"time_offset_p95_ms\": %.2f, \"smoothness_p95_ms\": %.2f, "
                  "\"smoothness_max_ms\": %.2f, \"recorder_spread_ms\": %.2f, \"length_difference_ms\": %.2f, "
                  "\"loudness_db\": %.3f}",
                  r.clicksHeard, r.clicksInSong, r.rowOffset.median * 1000, r.rowOffset.p5 * 1000,
                  r.rowOffset.p95 * 1000, r.timeOffset.median * 1000, r.timeOffset.p5 * 1000, r.timeOffset.p95 * 1000,
                  r.smoothness.p95 * 1000, r.smoothness.max * 1000, r.recordingSpread * 1000, r.lengthDifference * 1000,
                  r.loudnessDb);
    return text;
}
