#pragma once
// A data file as it comes back from tools that end lines in a line feed
// alone: every line so, or every other line, as in a file edited in part.

#include <string>
#include <string_view>

namespace tallybox::testing {

// The bytes with the carriage return of each CR LF removed, or of every
// second one only when mixed.
inline std::string lines_ending_in_lf(std::string_view bytes, bool mixed) {
    std::string out;
    int line_end = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crlf && (!mixed || line_end++ % 2 == 0)) continue;
        out += bytes[i];
    }
    return out;
}

}  // namespace tallybox::testing
