#pragma once
// The command table: the words of the command prompt and the commands they
// run.

#include <string_view>

namespace tallybox {

struct Session;

using Command = void (*)(Session&);

// The command that an upper-cased command line names, or nullptr. Only its
// first three characters count, compared with a word's first three.
Command look_up_command(std::string_view command_line);

}  // namespace tallybox
