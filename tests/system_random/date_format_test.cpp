/*
 * Checks the date formatters on fixed broken-down times: formatDate gives day/month/year with
 * two-digit day and month, formatTime a zero-padded 24-hour clock, and formatDateTime the locale's
 * own representation. The cases include midnight, the last second of a day and a leap day.
 */
#include <clocale>
#include <ctime>

#include <gtest/gtest.h>

#include "system/date_format.h"

using namespace Ostrel;

namespace {

std::tm brokenDown(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 leaves mktime to work out daylight saving itself.
    t.tm_isdst = -1;
    std::mktime(&t);  // fills in the weekday and day of the year
    return t;
}

}  // namespace

TEST(DateFormat, DayMonthYearAndTwentyFourHourTime) {
    const struct {
        std::tm time;
        const char* date;
        const char* clock;
    } cases[] = {
        {brokenDown(2009, 12, 9, 7, 5, 3), "09/12/2009", "07:05:03"},
        {brokenDown(2026, 1, 31, 23, 59, 59), "31/01/2026", "23:59:59"},
        {brokenDown(2000, 2, 29, 0, 0, 0), "29/02/2000", "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDate(c.time), c.date);
        EXPECT_EQ(formatTime(c.time), c.clock);
    }
}

TEST(DateFormat, DateTimeUsesTheLocaleRepresentation) {
    // The "C" locale fixes the expected text, with its space-padded day.
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(formatDateTime(brokenDown(2009, 12, 9, 7, 5, 3)), "Wed Dec  9 07:05:03 2009");
}
