#pragma once
// Strings of the terminal description set up last (setupterm).

#include <string>

namespace tallybox {

// The description's string of that name without its padding ("$<5>"),
// which only matters to slow serial lines; empty where it has none.
std::string described(const char* name);

// A description's string with its parameters put in; empty for an empty
// format.
std::string with_parameters(const std::string& format, int a, int b = 0);

}  // namespace tallybox
