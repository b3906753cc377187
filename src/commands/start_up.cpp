/*
 * Puts up the start-up screen and main menu and returns the choice. On the way it sets the
 * session's starting field-name width and function keys, and lists what earlier runs left behind.
 * The menu reads single keys, so F1 and F2 answer it by typing a digit.
 */
#include "commands/start_up.h"

#include <array>
#include <cstdint>

#include "commands/session.h"

namespace tallybox {

namespace {

// The array size must match the number of lines: a missing one would leave an empty view, shown as
// a blank line.
constexpr std::array<std::string_view, 11> kNotice = {
    "  Tallybox keeps one file of up to 301 records of up to 21 fields each.",
    "  Define the fields once, then ADD, LIST, CHANGE, SEARCH, COUNT, SUM, SORT,",
    "  DUP and DELETE records, PRINT them, and print mailing LABELS 1 to 3 across.",
    "  The records live in memory while the program runs: SAVE writes them to a",
    "  .TBX file in the current directory, and END leaves without saving.",
    "  At the (COMMAND): prompt, type HELP or ? to see the commands.",
    "  Printer output goes to the file or device named by the environment",
    "  variable TALLYBOX_PRINTER (added to its end), or to the shell command after",
    "  a leading |, one print job per command. Without it: /dev/lp0 if there is",
    "  one, else the CUPS default printer through lp.",
    "  F1 and F2 choose 1 and 2 below; Ctrl+C at a prompt ends the program.",
};

void show_start_up_screen(Session& s) {
    Channel& screen = s.screen();
    screen.text("", Sep::Zone);
    screen.text("* Tallybox-Quick Database *");
    screen.text("", Sep::Zone);
    screen.text("---------------------------");
    screen.text("", Sep::Zone);
    screen.text(kVersionLine);
    screen.blank_line();
    for (std::string_view line : kNotice) screen.text(line);
    s.rescue.remove_abandoned_temporaries();
    for (const std::string& line : s.rescue.left_by_earlier_runs()) screen.text(line);
    screen.blank_line();
}

// Waits for a key that names a menu entry: a digit gives its value, any
// other key 0; the digits 3 to 9 are passed over.
int read_menu_choice(Keyboard& keyboard) {
    for (;;) {
        unsigned char ch = keyboard.key_input();
        // A key such as "x" becomes 0 and so ends the program, while "7" stays 7 and the loop
        // waits for another key.
        int value = ch >= '0' && ch <= '9' ? ch - '0' : 0;
        if (value <= 2) return value;
    }
}

}  // namespace

MenuChoice start_up(Session& s) {
    s.console.clear_screen();
    show_start_up_screen(s);
    s.store.field_name_width = 8;
    Keyboard& keyboard = s.keyboard();
    // All ten keys are emptied before F1 and F2 get their digits; the other way round, the loop
    // would wipe those two again.
    for (int n = 1; n <= 10; ++n) keyboard.set_function_key(n, "");
    s.screen().text("Which would you like to do?");
    keyboard.set_function_key(1, "1");
    keyboard.set_function_key(2, "2");
    s.screen().text("1). Create a NEW FILE  or");
    s.screen().text("2). Load an OLD FILE from disk");
    s.screen().blank_line();
    s.screen().text("ENTER SELECTION: ", Sep::Join);
    int choice = read_menu_choice(keyboard);
    s.screen().number(static_cast<std::int16_t>(choice));
    // The cast relies on read_menu_choice returning only 0, 1 or 2, the values of the enumerators.
    return static_cast<MenuChoice>(choice);
}

}  // namespace tallybox
