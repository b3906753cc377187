#pragma once

#include <string>

namespace tallybox {

struct Session;

// The command prompt: reads, looks up and runs commands until program end.
[[noreturn]] void command_loop(Session& s);

// Upper-cases the letters a-z in place; every other character stays.
void upper_case(std::string& text);

}  // namespace tallybox
