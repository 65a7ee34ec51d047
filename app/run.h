// The run: from the reset clocks to Escape.
#pragma once

void runDemo();
// The off-screen passes and then the visible scene of this frame's order,
// into the back buffer, from the state the frame has read and advanced.
void drawFrame();
