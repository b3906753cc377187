/*
 * Keeps two copies of the line settings, the shell's as read and the program's derived from it,
 * and switches between them. The screen side is only composed as strings here: the caller sends
 * the bytes, so cursor_shown_ is right only if what set_cursor_shown appends really goes out.
 */
#include "platform/terminal_modes.h"

#include <unistd.h>

#include <utility>

#include "platform/screen_switching.h"
#include "platform/terminfo_strings.h"

namespace tallybox {

std::optional<TerminalModes> TerminalModes::save(int fd, ModeStrings strings) {
    termios shell{};
    if (::tcgetattr(fd, &shell) != 0) return std::nullopt;
    return TerminalModes(fd, shell, std::move(strings));
}

TerminalModes::TerminalModes(int fd, const termios& shell, ModeStrings strings)
    : fd_(fd), shell_(shell), program_(shell), strings_(std::move(strings)) {
    program_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    // Without ISIG the suspend and interrupt characters arrive as plain bytes, which
    // is_suspend_key relies on.
    program_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    program_.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
    program_.c_cflag = (program_.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
    // A read returns as soon as one byte is there, with no timer.
    program_.c_cc[VMIN] = 1;
    program_.c_cc[VTIME] = 0;
}

// TCSADRAIN lets output already written go out under the old modes first, and keeps unread typing.
void TerminalModes::set_program_modes() const { ::tcsetattr(fd_, TCSADRAIN, &program_); }

void TerminalModes::restore_shell_modes() const { ::tcsetattr(fd_, TCSADRAIN, &shell_); }

bool TerminalModes::is_suspend_key(Key key) const {
    const cc_t suspend = shell_.c_cc[VSUSP];
    return suspend != _POSIX_VDISABLE && key == Key::character(suspend);
}

std::string TerminalModes::switching_question() const {
    if (!has_own_screen()) return "";
    return screen_switching_question(strings_.own_screen, strings_.shell_screen);
}

std::string TerminalModes::bytes_to_enter(int rows) const {
    std::string bytes = strings_.own_screen + scroll_region(rows) + strings_.attributes_off + strings_.keypad_on +
                        strings_.line_drawing;
    bytes += cursor_shown_ ? strings_.show_cursor : strings_.hide_cursor;
    return bytes;
}

std::string TerminalModes::bytes_to_leave(int rows) const {
    // The move to the last line comes before the switch of screens. cursor_shown_ stays untouched
    // although the cursor is shown, so bytes_to_enter can bring back the program's own state.
    return with_parameters(strings_.cup, rows - 1, 0) + strings_.keypad_off + strings_.shell_screen +
           strings_.show_cursor;
}

std::string TerminalModes::scroll_region(int rows) const {
    // Rows count from 0: 24 rows give the parameters 0 and 23.
    return rows > 0 ? with_parameters(strings_.scroll_region, 0, rows - 1) : "";
}

void TerminalModes::set_cursor_shown(bool shown, std::string& out) {
    if (shown == cursor_shown_) return;
    cursor_shown_ = shown;
    out += shown ? strings_.show_cursor : strings_.hide_cursor;
}

}  // namespace tallybox
