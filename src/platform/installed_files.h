#pragma once
// Where an installed program finds the files that come with it.

#include <string>

namespace tallybox {

// The installed copy of the help file, <folder of the running program>/
// ../share/tallybox/TALLYBOX.HLP; empty when the program cannot tell where
// it runs from.
std::string installed_help_file();

}  // namespace tallybox
