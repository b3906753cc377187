/*
 * Turns the system time into local calendar fields, with a fixed date when that fails.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace tallybox {

DateTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    if (t == static_cast<std::time_t>(-1) || localtime_r(&t, &local) == nullptr) return DateTime{1980, 1, 1, 0, 0, 0};
    // tm counts years from 1900 and months from 0: 95 and 11 become 1995 and 12.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace tallybox
