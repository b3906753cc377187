#pragma once
// Whether the terminal really shows the program on a screen of its own. A
// terminal description may promise an alternate screen that the terminal
// does not give (a multiplexer or an emulator set not to switch); the
// program's last screen then stays on the normal screen and must not be
// written out a second time when the program ends.

#include <chrono>
#include <string>
#include <string_view>

namespace tallybox {

enum class ScreenSwitching { Switches, Stays, Unknown };

struct SwitchingProbe {
    ScreenSwitching switching = ScreenSwitching::Unknown;
    std::string typed;  // what the user typed while the probe waited, in order
};

// Asks the terminal where its cursor is, then switches to the alternate
// screen (enter), moves the cursor, switches back (leave) and asks again,
// twice, with the cursor moved to two different places. A terminal that
// switched puts the cursor back where it was each time; one that stayed
// leaves it where it was moved, which one of the two places is not.
// Unknown when the terminal does not answer within the patience.
SwitchingProbe probe_screen_switching(int in_fd, int out_fd, std::string_view enter, std::string_view leave,
                                      std::chrono::milliseconds patience);

}  // namespace tallybox
