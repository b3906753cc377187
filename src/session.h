#pragma once
// The program-wide state of one run: the console, the record store and the
// values that the command loop resets before every command. Every command
// takes the session by reference; tests make a fresh one per case.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "records/store.h"
#include "storage/rescue.h"

namespace tallybox {

// The command numbers that the shared routines tell apart.
namespace command {
inline constexpr int Add = 1, List = 2, Change = 3, Labels = 4, Help = 5, End = 6, Search = 7, Sum = 8,
                     Save = 9, Delete = 10, Sort = 11, Dup = 12, Free = 13, Top = 14, Print = 15, Count = 16;
}

struct Session {
    explicit Session(Console& c) : console(c) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Console& console;
    Store store;
    // Kept up to date with the store at every wait for a key.
    RescueFile rescue{console.files()};
    // The help file that HELP shows when the current directory has none.
    std::string installed_help_file;

    // Set by the command loop before each command runs.
    int command_number = 0;
    int records_added = 0;

    // The result of record selection.
    int lower_bound = 0;
    int upper_bound = 0;

    Channel& screen() { return console.screen(); }
    Channel& printer() { return console.printer(); }
    Keyboard& keyboard() { return console.keyboard(); }
};

}  // namespace tallybox
