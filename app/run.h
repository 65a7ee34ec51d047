// The run: from the reset clocks to Escape.
#pragma once

// Starts the music and resets the clocks, so that the first frame counts no
// time spent loading; runDemo begins with it.
void startPlaying();
void runDemo();
// How long the demo runs until it ends by itself, in seconds: the same at any
// frame rate, as everything in it follows time (about a frame either way).
// For progress displays; the run itself ends by what it sees.
double demoLengthSeconds();
// Whether the last run ended by itself because its song had ended before the
// closing fade could begin (a short module), rather than after its own
// closing scene or through Escape.
bool endedAfterTheMusic();
// The off-screen passes and then the visible scene of this frame's order,
// into the back buffer, from the state the frame has read and advanced.
void drawFrame();
