#include "run.h"
#include "startup.h"

int main() {
    startUp();
    runDemo();
    shutDown();
    return 0;
}
