// Ctrl-C (SIGINT) or SIGTERM during a capture: the first one is noted, so that
// the capture stops at the next frame and removes its partial output; a
// second one ends the process at once, as usual.
#pragma once

namespace interrupt_flag {

void install();
bool raised();

}  // namespace interrupt_flag
