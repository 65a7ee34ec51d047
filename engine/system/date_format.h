// Text forms of a broken-down local time, kept apart from the clock so that a
// fixed time can be formatted.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace Ostrel {

// The locale's full date and time representation.
inline std::string formatDateTime(const std::tm& time) {
    char text[512];
    const std::size_t length = std::strftime(text, sizeof text, "%c", &time);
    return std::string(text, length);
}

// Day/month/year, the year in full.
inline std::string formatDate(const std::tm& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", time.tm_mday, time.tm_mon + 1, time.tm_year + 1900);
    return text;
}

// Hours (0-23):minutes:seconds.
inline std::string formatTime(const std::tm& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

}  // namespace Ostrel
