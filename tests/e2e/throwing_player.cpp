// The player with one fault put in for the tests: once the file named by
// THROW_WHEN exists, the next buffer swap (the last call of a frame) throws,
// an int when THROW_KIND is "int", otherwise an object of a type nobody
// catches by name. Everything else is the real player over the real OS layer.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/interrupts.h"
#include "platform/platform_sdl.h"
#include "run.h"
#include "startup.h"

namespace {

struct UnknownFault {};

class ThrowingOs : public platform::SdlOs {
public:
    ThrowingOs() { platform::install(this); }

    void swapBuffers() override {
        struct stat info;
        if (trigger != nullptr && stat(trigger, &info) == 0) {
            if (kind == "int") {
                throw -1;
            }
            throw UnknownFault{};
        }
        SdlOs::swapBuffers();
    }

private:
    const char* trigger = std::getenv("THROW_WHEN");
    const std::string kind = std::getenv("THROW_KIND") != nullptr ? std::getenv("THROW_KIND") : "";
};

}  // namespace

int main() {
    static ThrowingOs os;
    startUp();
    runDemo();
    shutDown();
    platform::endIfInterrupted();
    return 0;
}
