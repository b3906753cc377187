#include "shell/command_loop.h"

#include <array>

#include "entry/add.h"
#include "records/list_change_print.h"
#include "session.h"
#include "shell/command_table.h"
#include "shell/end.h"
#include "shell/free.h"
#include "shell/help.h"
#include "shell/top.h"
#include "storage/save.h"

namespace tallybox {

namespace {

using Command = void (*)(Session&);

// Commands that this version does not offer yet say so, so that nobody
// takes the cleared screen for a SAVE that happened.
void not_available(Session& s) { s.screen().text("** THIS COMMAND IS NOT AVAILABLE IN THIS VERSION **"); }

// Command number to command; slot 0 is never used.
constexpr std::array<Command, 17> kDispatch = {
    nullptr,
    add_records,    // 1 ADD
    list_records,   // 2 LIST
    list_records,   // 3 CHANGE
    not_available,  // 4 LABELS
    show_help,      // 5 HELP
    end_program,    // 6 END
    not_available,  // 7 SEARCH
    not_available,  // 8 SUM
    save_file,      // 9 SAVE
    not_available,  // 10 DELETE
    not_available,  // 11 SORT
    not_available,  // 12 DUP
    show_free_space,  // 13 FREE
    top_of_form,    // 14 TOP
    print_records,  // 15 PRINT
    not_available,  // 16 COUNT
};

}  // namespace

void upper_case(std::string& text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
}

void command_loop(Session& s) {
    for (;;) {
        s.keyboard().set_function_key(10, "");
        std::string command_line = s.keyboard().line_input("(COMMAND): ");
        upper_case(command_line);
        s.records_added = 0;
        s.printer_flag = 0;
        s.search_flag = 0;
        int number = look_up_command(command_line);
        if (number == kIllegalCommand) {
            s.console.beep();
            s.screen().text("ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
            continue;
        }
        s.command_number = number;
        s.console.clear_screen();
        kDispatch[static_cast<std::size_t>(number)](s);
        s.console.end_print_job();
    }
}

}  // namespace tallybox
