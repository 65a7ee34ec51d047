// tarvex-capture: the demo rendered frame-exact to a video file.
#include "capture_run.h"

int main(int argc, char** argv) { return runCapture(argc, argv); }
