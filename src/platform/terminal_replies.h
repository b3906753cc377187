#pragma once
// What a terminal sends back on its own when asked: the cursor position
// report ("ESC [ row ; column R") and device attributes ("ESC [ ? ... c",
// and "ESC [ > ... c" for the terminal's own type and version).
// Such replies come in with the keys; they are the terminal's, never the
// user's.

#include <optional>
#include <string_view>

namespace tallybox {

struct CursorPosition {
    int row = 0, column = 0;
    friend bool operator==(CursorPosition, CursorPosition) = default;
};

// The position in a whole cursor position report, such as "\033[12;1R".
std::optional<CursorPosition> cursor_position_report(std::string_view sequence);

// Whether a whole control sequence that came in ("\033[" and the rest up
// to its final byte) is a reply of the terminal's: any report ending in
// 'R' or device attributes of either kind.
bool is_terminal_reply(std::string_view sequence);

}  // namespace tallybox
