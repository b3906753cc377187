#pragma once
// Whether the terminal really shows the program on a screen of its own. A
// terminal description may promise an alternate screen that the terminal
// does not give (a multiplexer or an emulator set not to switch); the
// program's last screen then stays on the normal screen and must not be
// written out a second time when the program ends.
//
// The question is sent with the first screen and never waited for: the
// answers come in with the keys whenever the terminal gives them (a slow
// line, or never), and only the end of the run needs them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_replies.h"

namespace tallybox {

enum class ScreenSwitching { Switches, Stays, Unknown };

// Switches back to the normal screen (leave) and asks the terminal where
// its cursor is, then switches to the alternate screen (enter), moves the
// cursor, switches back and asks again, twice, with the cursor moved to two
// different places; ends on the alternate screen. A terminal that switched
// puts the cursor back where it was each time; one that stayed leaves it
// where it was moved, which one of the two places is not.
std::string screen_switching_question(std::string_view enter, std::string_view leave);

// The answers to the question, as they come in.
class SwitchingAnswers {
public:
    // Whether the terminal has not yet given all its answers.
    bool awaited() const { return positions_.size() < kAnswers; }
    // Takes one cursor position report; those after the last are no answers.
    void take(CursorPosition position) {
        if (awaited()) positions_.push_back(position);
    }
    // Unknown until every answer has come.
    ScreenSwitching verdict() const;

private:
    static constexpr std::size_t kAnswers = 3;
    std::vector<CursorPosition> positions_;
};

}  // namespace tallybox
