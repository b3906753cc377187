#pragma once
// The text form of numbers on every channel: a sign position ("-" or a
// blank), then the digits; doubles rounded to 16 significant digits, in
// fixed form or with a "D" exponent, with no "0" before the decimal point.

#include <cstdint>
#include <string>

namespace tallybox {

std::string number_text(std::int16_t value);
std::string number_text(double value);

// A value 0..99 right-aligned in two positions, with no sign position.
std::string two_column_number(int value);

}  // namespace tallybox
