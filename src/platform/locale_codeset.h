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

// Whether a character set's name is UTF-8's.
bool names_utf8(const std::string& codeset);

// Whether the environment's character set is UTF-8: a terminal that is
// not takes the bytes 0x80 to 0x9F for control codes.
bool environment_is_utf8();

}  // namespace tallybox
