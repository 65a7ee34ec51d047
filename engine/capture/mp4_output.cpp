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
// A file gets its index at the front, for playback that starts at once. A
// device or a FIFO cannot be gone back over: there the MP4 is fragmented,
// each fragment complete as it goes by; its header waits for the first
// fragment, so that it still says where each stream starts (the encoders'
// delays), and the sound stays in step with the pictures.
constexpr const char* FILE_LAYOUT = "+faststart";
constexpr const char* STREAM_LAYOUT = "+frag_keyframe+empty_moov+delay_moov+default_base_moof";

}  // namespace

bool Mp4Output::begin(const MediaFormat& format, std::string& error) {
    std::vector<std::string> options;
    ffmpeg_command::addUpright(options);
    options.insert(options.end(),
                   {"-c:v", "libx264", "-preset", X264_PRESET, "-crf", X264_CRF, "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-b:a", AAC_BITRATE, "-movflags", file_.inPlace() ? STREAM_LAYOUT : FILE_LAYOUT, "-f", "mp4",
                    ffmpeg_command::filePath(file_.writePath())});
    return encoder_.start(options, format, true, error);
}
