#pragma once
// The character set the environment's locale names for characters.

#include <string>

namespace tallybox {

// The character set of LC_CTYPE as LC_ALL, LC_CTYPE or LANG name it, as
// nl_langinfo(CODESET) names it ("ANSI_X3.4-1968" for plain ASCII). The
// program's character type is set from the environment the first time it
// is asked for ("C" where the environment names no locale the system has;
// number formatting and the rest keep the "C" locale the program relies
// on), and once only: the terminal and the file names both ask.
const std::string& environment_codeset();

}  // namespace tallybox
