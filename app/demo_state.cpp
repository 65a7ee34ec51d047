#include "demo_state.h"

Ostrel::System* gSystem = nullptr;
Graphics* gGraphics = nullptr;

const std::string gTitle = ":: Tarvex v1.1 ::";
