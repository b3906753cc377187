/*
 * Looks up capability strings in the current terminfo description and fills in their parameters,
 * turning failures into empty strings.
 */
#include "platform/terminfo_strings.h"

#define NCURSES_NOMACROS 1
#include <curses.h>
// Last: its capability macros have ordinary names.
#include <term.h>

#include <cstring>

namespace tallybox {

std::string described(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
    std::string out;
    for (; *s != '\0'; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* end = std::strchr(s, '>');
            if (end != nullptr) {
                // Rests on the '>' so that the loop's own step passes it: "a$<5>b" becomes "ab".
                s = end;
                continue;
            }
        }
        out.push_back(*s);
    }
    return out;
}

std::string with_parameters(const std::string& format, int a, int b) {
    if (format.empty()) return "";
    const char* s = tiparm(format.c_str(), a, b);
    // Copied on return, since tiparm's buffer is reused by later calls.
    return s != nullptr ? s : "";
}

}  // namespace tallybox
