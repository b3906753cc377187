#pragma once
// A date and time of the local clock, as the program shows them.

#include <compare>
#include <string>

namespace tallybox {

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    // Earlier before later.
    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The date as month-day-year, "01-02-2027".
std::string date_text(const DateTime& t);
// The time as hours:minutes:seconds, "13:05:09".
std::string time_text(const DateTime& t);

}  // namespace tallybox
