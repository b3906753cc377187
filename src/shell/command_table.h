#pragma once
// The command table: command words and the numbers of the commands they run.

#include <string_view>

namespace tallybox {

inline constexpr int kIllegalCommand = -1;

// The command number that an upper-cased command line names, or
// kIllegalCommand. Only the first three characters of the line count.
int look_up_command(std::string_view command_line);

}  // namespace tallybox
