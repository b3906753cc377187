#pragma once
// Number reading: text to double. Blanks, tabs and line feeds are ignored
// anywhere before or inside the number; reading stops at the first
// character that cannot continue it.

#include <cstddef>
#include <string_view>

namespace tallybox {

struct NumberScan {
    double value = 0;
    std::size_t used = 0;   // characters taken, blanks after the number included
    bool overflow = false;  // the value lies beyond the range of a double
};

// The largest magnitude a number may have.
inline constexpr double kNumberLimit = 1.7014118346046923e38;

NumberScan scan_number(std::string_view text);

// The value of the text; a value beyond the range is the fatal error 6.
double number_reading(std::string_view text);

}  // namespace tallybox
