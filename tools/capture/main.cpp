// tarvex-capture: the demo rendered frame-exact to a video file.
#include "capture/capture.h"
#include "run.h"
#include "startup.h"

int main(int argc, char** argv) {
    Ostrel::capture::Program demo;
    demo.name = "tarvex";
    // The capture runs and records the whole demo, from startUp to shutDown.
    demo.run = [] {
        startUp();
        runDemo();
        shutDown();
    };
    demo.expectedSeconds = demoLengthSeconds();
    // An empty string means there is nothing to remark.
    demo.remark = []() -> std::string {
        return endedAfterTheMusic()
                   ? "the music ended before the demo's closing fade; the demo ended by itself after it"
                   : "";
    };
    return Ostrel::capture::run(argc, argv, demo);
}
