// The demo's process-wide state: the engine objects it owns (raw owning
// pointers, null before start-up and after shutdown) and its fixed texts.
#pragma once

#include <string>

#include "graphics/graphics.h"
#include "system/system.h"

extern Ostrel::System* gSystem;
extern Graphics* gGraphics;

// Window title and caption of the start-up question.
extern const std::string gTitle;
