/*
 * Runs one session from the opening menu to its outcome. The menu choice defines a new file, loads
 * one or ends the run, and the command loop then takes over. Exceptions carry a program end, a
 * break or a fatal error up to run_session, which turns them into the returned RunEnd.
 */
#include "shell/program.h"

#include <string>

#include "console/failure.h"
#include "session.h"
#include "shell/command_loop.h"
#include "shell/start_up.h"
#include "shell/structure_definition.h"
#include "storage/load.h"

namespace tallybox {

namespace {

// The fatal error: the message of the error code and the line that raised
// it, on a line of its own, then an empty line.
void show_fatal_error(Session& s, const Failure& failure) {
    Channel& screen = s.screen();
    screen.end_line();
    screen.text(std::string(error_message(failure.code)) + " in line " + std::to_string(failure.where.line()));
    screen.blank_line();
}

void run(Session& s) {
    switch (start_up(s)) {
        case MenuChoice::NewFile:
            define_structure(s);
            break;
        case MenuChoice::LoadFile:
            load_file(s);
            break;
        case MenuChoice::End:
            s.screen().text("PROGRAM ENDED");
            throw ProgramEnd{};
    }
    // The loop never returns, so run is left only by an exception.
    command_loop(s);
}

}  // namespace

RunEnd run_session(Session& s) {
    RunEnd end = RunEnd::Normal;
    try {
        run(s);
    } catch (const ProgramEnd&) {
        end = RunEnd::Normal;
    } catch (const Break&) {
        s.screen().text("*Break*");
        end = RunEnd::Break;
    } catch (const Failure& failure) {
        show_fatal_error(s, failure);
        end = RunEnd::FatalError;
    }
    // Ending the print job can fail too, so it has its own try after the first: a failure here
    // turns even Normal or Break into FatalError.
    try {
        s.console.end_print_job();
    } catch (const Failure& failure) {
        show_fatal_error(s, failure);
        end = RunEnd::FatalError;
    }
    // Comes after both handlers, so their messages are already written.
    s.console.show();
    return end;
}

RunEnd run_program(Console& console, std::string installed_help_file) {
    Session session(console);
    session.installed_help_file = std::move(installed_help_file);
    return run_session(session);
}

}  // namespace tallybox
