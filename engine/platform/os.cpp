// The layer in use and what every implementation shares.
#include "platform/platform.h"

#include "platform/platform_sdl.h"

namespace platform {

namespace {

Os* installed = nullptr;

}  // namespace

Os& os() {
    if (installed != nullptr) {
        return *installed;
    }
    static SdlOs sdl;
    return sdl;
}

void install(Os* replacement) { installed = replacement; }

void Os::pumpEvents() {
    Event event;
    while (pollEvent(event)) {
        if (procedure != nullptr) {
            procedure(event);
        }
    }
}

}  // namespace platform
