#include "commands/command_loop.h"

#include <string>
#include <string_view>

#include "commands/command_table.h"
#include "commands/session.h"
#include "console/failure.h"

namespace tallybox {

namespace {

// The one line that tells of a printer failure, for instance
// "** PRINTER: Device Unavailable: /dev/lp0 (set TALLYBOX_PRINTER to ...) **".
// It is written word by word, so that where it is longer than the screen is
// wide it goes on to the next screen line between two words.
void report_printer_failure(Session& s, const PrinterFailure& failure) {
    Channel& screen = s.screen();
    if (screen.column() != 0) screen.end_line();
    s.console.beep();
    const std::string line = "** PRINTER: " + std::string(error_message(failure.code)) + ": " + failure.printer +
                             " (" + failure.remedy + ") **";
    std::string_view rest = line;
    while (!rest.empty()) {
        std::size_t end = rest.find(' ', rest.find_first_not_of(' '));
        end = end == std::string_view::npos ? rest.size() : end + 1;
        screen.text(rest.substr(0, end), end == rest.size() ? Sep::End : Sep::Join);
        rest.remove_prefix(end);
    }
}

// Runs one command and hands its printout over. A printer failure ends the
// printout, not the run: the commands that print only read the store, so it
// is as before, and the user is back at the prompt with all the work.
void run_command(Session& s, Command command) {
    try {
        command(s);
        s.console.end_print_job();
    } catch (const PrinterFailure& failure) {
        s.console.abandon_print_job();
        report_printer_failure(s, failure);
    }
}

}  // namespace

void upper_case(std::string& text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
}

void command_loop(Session& s) {
    for (;;) {
        s.keyboard().set_function_key(10, "");
        if (auto unsafe = s.rescue.warning(s.store)) s.screen().text(*unsafe);
        std::string command_line = s.keyboard().line_input("(COMMAND): ");
        upper_case(command_line);
        const Command command = look_up_command(command_line);
        if (!command) {
            s.console.beep();
            s.screen().text("ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
            continue;
        }
        s.console.clear_screen();
        run_command(s, command);
        // Whatever the command changed is one entry for UNDO.
        s.store.history.end_command();
    }
}

}  // namespace tallybox
