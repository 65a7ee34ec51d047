// The run: from the reset clocks to Escape.
#pragma once

void runDemo();
// Whether the last run ended by itself because its song had ended before the
// closing fade could begin (a short module), rather than after its own
// closing scene or through Escape.
bool endedAfterTheMusic();
// The off-screen passes and then the visible scene of this frame's order,
// into the back buffer, from the state the frame has read and advanced.
void drawFrame();
