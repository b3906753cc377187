#include "platform/screen_switching.h"

namespace tallybox {
namespace {

// The question for the cursor position, and the two places the cursor is
// moved to on the alternate screen (line 1 and line 2 of column 1).
constexpr std::string_view kWhereIsTheCursor = "\033[6n";
constexpr std::string_view kPlaces[] = {"\033[1;1H", "\033[2;1H"};

}  // namespace

std::string screen_switching_question(std::string_view enter, std::string_view leave) {
    // Curses has switched already and moved the cursor there (setting the
    // scrolling region homes it): back first, to where the shell left it.
    std::string question(leave);
    question.append(kWhereIsTheCursor);
    for (std::string_view place : kPlaces) {
        question.append(enter).append(place).append(leave);
        question.append(kWhereIsTheCursor);
    }
    // And on the alternate screen again, for curses to paint on.
    question.append(enter);
    return question;
}

ScreenSwitching SwitchingAnswers::verdict() const {
    if (awaited()) return ScreenSwitching::Unknown;
    for (CursorPosition at : positions_)
        if (at != positions_.front()) return ScreenSwitching::Stays;
    return ScreenSwitching::Switches;
}

}  // namespace tallybox
