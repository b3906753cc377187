#pragma once
// What one run holds: the console, the record store, its rescue file and
// the installed help file. Every command takes the session by reference;
// tests make a fresh one per case.

#include <string>

#include "console/console.h"
#include "records/store.h"
#include "storage/rescue.h"

namespace tallybox {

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
    // The data file named on the command line, loaded in place of the main
    // menu; empty for none.
    std::string data_file;

    Channel& screen() { return console.screen(); }
    Channel& printer() { return console.printer(); }
    Keyboard& keyboard() { return console.keyboard(); }
};

}  // namespace tallybox
