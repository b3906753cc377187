#pragma once
// The command line. The program itself takes no arguments; as installed
// programs do, it answers --help and --version without running, and
// refuses anything else with a one-line usage message.

#include <optional>
#include <ostream>
#include <span>

namespace tallybox {

inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 1;

// The exit status when the arguments (without the program's name) are
// answered without a run; nothing when the program is to run.
std::optional<int> answer_command_line(std::span<char* const> arguments, std::ostream& out, std::ostream& err);

}  // namespace tallybox
