#include "platform/terminal_modes.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace tallybox {
namespace {

// A pseudo terminal, for its terminal side's modes.
class PseudoTerminal {
public:
    PseudoTerminal() {
        if (::openpty(&other_side_, &terminal_, nullptr, nullptr, nullptr) != 0) std::abort();
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        ::close(terminal_);
        ::close(other_side_);
    }
    int terminal() const { return terminal_; }

private:
    int other_side_ = -1, terminal_ = -1;
};

// Strings that show which of them went out, and in what order. No cursor
// address or scroll region: those are formats the description fills in.
ModeStrings marked_strings() {
    ModeStrings strings;
    strings.own_screen = "<own>";
    strings.shell_screen = "<shell>";
    strings.keypad_on = "<keypad>";
    strings.keypad_off = "</keypad>";
    strings.attributes_off = "<plain>";
    strings.show_cursor = "<show>";
    strings.hide_cursor = "<hide>";
    return strings;
}

// A stop while the cursor is hidden (on a history page) gives the shell its
// cursor, and the screen taken again afterwards is still without one; a
// change of the cursor goes out once.
TEST(TerminalModes, TheShellGetsItsCursorAndTheProgramsComesBackAsItWas) {
    PseudoTerminal pty;
    std::optional<TerminalModes> modes = TerminalModes::save(pty.terminal(), marked_strings());
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->bytes_to_enter(25), "<own><plain><keypad><show>");
    std::string frames;
    modes->set_cursor_shown(false, frames);
    modes->set_cursor_shown(false, frames);
    EXPECT_EQ(frames, "<hide>");
    EXPECT_EQ(modes->bytes_to_leave(25), "</keypad><shell><show>");
    EXPECT_EQ(modes->bytes_to_enter(25), "<own><plain><keypad><hide>");
    modes->set_cursor_shown(true, frames);
    EXPECT_EQ(frames, "<hide><show>");
}

// The suspend character is the one the shell's modes name (stty susp), and
// none where they name none: the byte that stands for none then is the one
// Ctrl+Space types.
TEST(TerminalModes, OnlyTheShellsSuspendCharacterIsTheSuspendKey) {
    struct Case {
        cc_t suspend;
        unsigned char typed;
        bool suspends;
    } cases[] = {
        {26, 26, true},  {26, 25, false},  {25, 25, true},
        {25, 26, false}, {_POSIX_VDISABLE, 26, false}, {_POSIX_VDISABLE, _POSIX_VDISABLE, false},
    };
    for (const Case& c : cases) {
        PseudoTerminal pty;
        termios shell{};
        ASSERT_EQ(::tcgetattr(pty.terminal(), &shell), 0);
        shell.c_cc[VSUSP] = c.suspend;
        ASSERT_EQ(::tcsetattr(pty.terminal(), TCSANOW, &shell), 0);
        std::optional<TerminalModes> modes = TerminalModes::save(pty.terminal(), {});
        ASSERT_TRUE(modes);
        EXPECT_EQ(modes->is_suspend_key(Key::character(c.typed)), c.suspends)
            << "suspend " << int{c.suspend} << ", typed " << int{c.typed};
    }
}

}  // namespace
}  // namespace tallybox
