// The music drives the demo: each frame reads the clock, the spectrum and the
// position of the music, fades the music out once the last scene has begun,
// and moves the one-way timeline on when the order changes.
#pragma once

// gFrames, gTicks, gSpectrum, gLevel, gOrder and gRow for this frame.
void readClockAndMusic();
// gTicks from gFrames, with the fraction carried in gTickCarry.
void countTicks();
// From order 11 the music volume steps down by 8 every 1/60 s (gTicks steps
// of 8 this frame), so the music is silent at the same moment at any frame
// rate; gEnd is set once it is 249 or less.
void fadeOutMusic();
// Each order moves the stage on only from the stage before it, so stages
// advance one at a time and never go back.
void advanceTimeline();
// The sum of the values in index order, in single precision.
float sumSpectrum(const float* values, unsigned count);
