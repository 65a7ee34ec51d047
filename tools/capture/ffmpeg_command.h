// The pieces of the ffmpeg command lines the outputs run: raw frames and PCM
// on pipes in, quiet unless something goes wrong.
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
// 16-bit stereo PCM of `format` on descriptor `fd`.
void addAudioInput(std::vector<std::string>& command, const MediaFormat& format, int fd);
// Puts the bottom-up rows the right way round.
void addUpright(std::vector<std::string>& command);

}  // namespace ffmpeg_command
