#pragma once
// What the program changes in the terminal while it holds it (the modes of
// the line, the screen, the keypad, the scroll region, the attributes, the
// line drawing and whether the cursor shows): put back whenever the terminal is given to the
// shell, at the end or for a stop, and set again when it is taken back.

#include <optional>
#include <string>

#include <termios.h>

#include "console/key.h"

namespace tallybox {

// What the description gives for the modes, without padding.
struct ModeStrings {
    std::string cup;             // the cursor to a row and column: a format
    std::string own_screen;      // the program's own screen (smcup)
    std::string shell_screen;    // back to the shell's (rmcup)
    std::string keypad_on;       // the keypad's keys sent as sequences (smkx)
    std::string keypad_off;      // (rmkx)
    std::string attributes_off;  // (sgr0)
    std::string scroll_region;   // lines 1 to the last: a format (csr)
    std::string show_cursor;     // (cnorm)
    std::string hide_cursor;     // (civis)
    std::string line_drawing;    // makes the line drawing ready, where the glyphs use it (enacs)
};

class TerminalModes {
public:
    // The modes the shell left the terminal on fd in, which stays the
    // caller's to close; nothing when they cannot be read.
    static std::optional<TerminalModes> save(int fd, ModeStrings strings);

    // The modes the program runs in: every key comes as it is typed,
    // Ctrl+C, Ctrl+S and Ctrl+Z too, nothing is echoed, and all eight bits
    // arrive. A line feed sent only moves the cursor down: the painter says
    // where it goes.
    void set_program_modes() const;
    void restore_shell_modes() const;
    // Whether key is the shell's suspend character, which the program's
    // modes deliver as a key.
    bool is_suspend_key(Key key) const;

    // Whether the description gives the program a screen of its own, with
    // a way back to the shell's.
    bool has_own_screen() const { return !strings_.shell_screen.empty(); }
    // Where it does, the question whether the terminal really switches to
    // that screen and back; else nothing.
    std::string switching_question() const;

    // The bytes that give the program the terminal's screen and keypad, on
    // a terminal of that many rows, with the cursor as it was last shown.
    std::string bytes_to_enter(int rows) const;
    // The bytes that give them back to the shell, the cursor shown on the
    // last line.
    std::string bytes_to_leave(int rows) const;
    // The bytes that make the whole screen the region that scrolls.
    std::string scroll_region(int rows) const;
    // Appends the bytes that show or hide the cursor, where the terminal
    // was last told otherwise.
    void set_cursor_shown(bool shown, std::string& out);

private:
    TerminalModes(int fd, const termios& shell, ModeStrings strings);

    int fd_;
    termios shell_;
    termios program_;
    ModeStrings strings_;
    bool cursor_shown_ = true;  // as the terminal was last told
};

}  // namespace tallybox
