#include "shell/command_loop.h"

#include <array>
#include <string>
#include <string_view>

#include "console/failure.h"

#include "entry/add.h"
#include "entry/delete.h"
#include "entry/dup.h"
#include "records/count.h"
#include "records/list_change_print.h"
#include "records/search_sum.h"
#include "session.h"
#include "shell/command_table.h"
#include "shell/end.h"
#include "shell/free.h"
#include "shell/help.h"
#include "shell/top.h"
#include "sortlabel/labels.h"
#include "sortlabel/sort.h"
#include "storage/save.h"

namespace tallybox {

namespace {

using Command = void (*)(Session&);

// Command number to command; slot 0 is never used.
constexpr std::array<Command, 17> kDispatch = {
    nullptr,
    add_records,      // 1 ADD
    list_records,     // 2 LIST
    change_records,   // 3 CHANGE
    print_labels,     // 4 LABELS
    show_help,        // 5 HELP
    end_program,      // 6 END
    search_records,   // 7 SEARCH
    sum_records,      // 8 SUM
    save_file,        // 9 SAVE
    delete_records,   // 10 DELETE
    sort_records,     // 11 SORT
    dup_record,       // 12 DUP
    show_free_space,  // 13 FREE
    top_of_form,      // 14 TOP
    print_records,    // 15 PRINT
    count_records,    // 16 COUNT
};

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
void run_command(Session& s, int number) {
    try {
        kDispatch[static_cast<std::size_t>(number)](s);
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
        const int number = look_up_command(command_line);
        if (number == kIllegalCommand) {
            s.console.beep();
            s.screen().text("ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
            continue;
        }
        s.console.clear_screen();
        run_command(s, number);
    }
}

}  // namespace tallybox
