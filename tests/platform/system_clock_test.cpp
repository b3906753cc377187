/*
 * Checks SystemClock against the C library's local time, read just before and just after it.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tallybox {
namespace {

DateTime local_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so January's 0 becomes 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool same(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

TEST(SystemClock, GivesTheLocalDateAndTimeWithOneBasedMonth) {
    DateTime before = local_now();
    DateTime now = SystemClock().now();
    DateTime after = local_now();
    // The second may change between readings, so matching either neighbour is enough.
    EXPECT_TRUE(same(now, before) || same(now, after))
        << now.year << '-' << now.month << '-' << now.day << ' ' << now.hour << ':' << now.minute << ':' << now.second;
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

}  // namespace
}  // namespace tallybox
