#include "platform/interrupts.h"
#include "run.h"
#include "startup.h"

int main() {
    startUp();
    runDemo();
    shutDown();
    // Stopped by Ctrl-C or a kill: now that the desktop is back, end as that
    // signal ends a program.
    platform::endIfInterrupted();
    return 0;
}
