#pragma once

#include <string_view>

namespace tallybox {

struct Session;

inline constexpr std::string_view kHelpFileName = "TALLYBOX.HLP";

// HELP: the version line and the help file of the current directory, or a
// message saying that it cannot be found.
void show_help(Session& s);

}  // namespace tallybox
