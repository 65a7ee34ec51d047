// System's date and time strings, appended to the caller's text.
#include <ctime>

#include "system/date_format.h"
#include "system/system.h"

namespace Ostrel {

namespace {

// False when the clock or the time-zone conversion fails; then nothing is appended.
bool localNow(std::tm& now) {
    const std::time_t seconds = std::time(nullptr);
    return seconds != static_cast<std::time_t>(-1) && localtime_r(&seconds, &now) != nullptr;
}

}  // namespace

void System::getDateTime(std::string& text) {
    std::tm now;
    if (localNow(now))
        text += formatDateTime(now);
}

void System::getDate(std::string& text) {
    std::tm now;
    if (localNow(now))
        text += formatDate(now);
}

void System::getTime(std::string& text) {
    std::tm now;
    if (localNow(now))
        text += formatTime(now);
}

}  // namespace Ostrel
