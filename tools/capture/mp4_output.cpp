#include "mp4_output.h"

#include "ffmpeg_command.h"

namespace {

// Chosen by measurement on the demo's own frames, whose full-screen TV static
// cannot be compressed much: superfast encodes the static scenes about twice
// as fast as llvmpipe renders them on two cores, and on that noise its files
// are smaller than veryfast's. CRF 23 (x264's default) keeps the whole demo
// well under a gigabyte; 18 nearly doubles that.
constexpr const char* X264_PRESET = "superfast";
constexpr const char* X264_CRF = "23";
constexpr const char* AAC_BITRATE = "192k";

}  // namespace

bool Mp4Output::begin(const MediaFormat& format, std::string& error) {
    std::vector<std::string> options;
    ffmpeg_command::addUpright(options);
    options.insert(options.end(),
                   {"-c:v", "libx264", "-preset", X264_PRESET, "-crf", X264_CRF, "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-b:a", AAC_BITRATE, "-movflags", "+faststart", "-f", "mp4", file_.temporaryPath()});
    return encoder_.start(options, format, true, error);
}
