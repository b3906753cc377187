#pragma once
// The code page's characters that a terminal without them can still draw:
// the lines, corners and shades of its line-drawing set (the VT100's
// alternate character set, which the description's acsc maps), and the
// plain characters that stand in for them where it has no such set.

#include <optional>
#include <string_view>

namespace tallybox::line_drawing {

struct StandIn {
    char vt100;  // the line-drawing character of that shape, or 0
    char plain;  // the plain character that looks most like it, or 0
};

// What stands in for a character, if anything does. A double line is
// drawn as the single line of its shape: the line-drawing set has no
// double lines.
std::optional<StandIn> stand_in(char32_t ch);

// The byte the terminal takes for a VT100 line-drawing character while its
// alternate set is on, as acsc (pairs of the VT100 character and the
// terminal's) gives it; nothing where acsc has none.
std::optional<char> in_acsc(std::string_view acsc, char vt100);

}  // namespace tallybox::line_drawing
