#pragma once
// The start-up screen and the main menu.

#include <string_view>

namespace tallybox {

struct Session;

enum class MenuChoice { End = 0, NewFile = 1, LoadFile = 2 };

// The version line, shown on the start-up screen and in the HELP header.
inline constexpr std::string_view kVersionLine = "Version 1.1 for Linux terminals";

// Gives the program-wide values their start values, shows the start-up
// screen and returns the choice made at the main menu (echoed).
MenuChoice start_up(Session& s);

}  // namespace tallybox
