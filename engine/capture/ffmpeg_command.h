// The pieces of the ffmpeg command lines the outputs run: raw frames, with their
// sound or without, on the standard input, quiet unless something goes wrong.
#pragma once

#include <string>
#include <vector>

#include "capture_output.h"

namespace ffmpeg_command {

// True when the ffmpeg program is on the PATH.
bool available();
// The program and the options every run shares.
std::vector<std::string> base();
// Raw frames of `format` on the standard input.
void addVideoInput(std::vector<std::string>& command, const MediaFormat& format);
// The frames and their 16-bit stereo sound, interleaved in one Matroska
// stream (matroska_stream.h), on the standard input.
void addInterleavedInput(std::vector<std::string>& command, const MediaFormat& format);
// `path` as ffmpeg reads it as a file, whatever it holds (a colon would
// otherwise name a protocol).
std::string filePath(const std::string& path);
// Puts the bottom-up rows the right way round.
void addUpright(std::vector<std::string>& command);

}  // namespace ffmpeg_command
