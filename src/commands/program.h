#pragma once
// One run of the program, from start-up to program end.

#include <string>

#include "storage/rescue.h"

namespace tallybox {

class Console;
struct Session;

// How the run ended, for the process's exit status.
enum class RunEnd { Normal, Break, FatalError, Signal };

// Runs the program on the given console until program end. Every way out
// (END, menu choice 0, Ctrl+C, a fatal error, a signal) returns here; the
// screen grid then holds what the user saw last. Unsaved work is kept in a
// rescue file while the run lasts, in the current directory or else in
// state_folder; every way out but END and menu choice 0 leaves it and
// names it. HELP falls back on installed_help_file. With a data_file, the
// run starts with that file loaded instead of the main menu.
RunEnd run_program(Console& console, std::string installed_help_file = {}, RescueFolder state_folder = {},
                   std::string data_file = {});

// The same on a session made by the caller, which can look at it afterwards.
RunEnd run_session(Session& session);

}  // namespace tallybox
