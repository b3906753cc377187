#include "commands/program.h"

#include <exception>
#include <optional>
#include <string>

#include "commands/command_loop.h"
#include "commands/commands.h"
#include "commands/session.h"
#include "commands/start_up.h"
#include "commands/structure_definition.h"
#include "console/failure.h"

namespace tallybox {

namespace {

// The line that tells where unsaved work went, if there was any.
using RescueNote = std::optional<std::string>;

// Brings the rescue file up to date one last time. Nothing here touches the
// terminal, which may be gone after a hang-up.
RescueNote rescue(Session& s) { return s.rescue.last_word(s.store); }

// While the run lasts, every wait for a key first brings the rescue file
// up to date, so that an end without a last word loses nothing typed.
class RescueKeptCurrent {
public:
    explicit RescueKeptCurrent(Session& s) : keyboard_(s.keyboard()) {
        keyboard_.before_wait([&s] { s.rescue.keep_current(s.store); });
    }
    RescueKeptCurrent(const RescueKeptCurrent&) = delete;
    RescueKeptCurrent& operator=(const RescueKeptCurrent&) = delete;
    ~RescueKeptCurrent() { keyboard_.before_wait({}); }

private:
    Keyboard& keyboard_;
};

// The rescue line on a line of its own.
void show_rescue_note(Session& s, const RescueNote& note) {
    if (!note) return;
    Channel& screen = s.screen();
    if (screen.column() != 0) screen.end_line();
    screen.text(*note);
}

// The fatal error: the message of the error code and the line that raised
// it, on a line of its own, then an empty line; the rescue line, if any,
// just above the message.
void show_fatal_error(Session& s, const Failure& failure, const RescueNote& note) {
    Channel& screen = s.screen();
    screen.end_line();
    show_rescue_note(s, note);
    screen.text(std::string(error_message(failure.code)) + " in line " + std::to_string(failure.where.line()));
    screen.blank_line();
}

void run(Session& s) {
    if (!s.data_file.empty()) {
        s.rescue.remove_abandoned_temporaries();
        load_given_file(s, s.data_file);
        show_free_space(s);
    } else {
        switch (start_up(s)) {
            case MenuChoice::NewFile:
                define_structure(s);
                break;
            case MenuChoice::LoadFile:
                load_file(s);
                show_free_space(s);
                break;
            case MenuChoice::End:
                s.screen().text("PROGRAM ENDED");
                throw ProgramEnd{};
        }
    }
    command_loop(s);
}

}  // namespace

RunEnd run_session(Session& s) {
    RunEnd end = RunEnd::Normal;
    RescueKeptCurrent kept(s);
    try {
        run(s);
    } catch (const ProgramEnd&) {
        // END and menu choice 0 end at once: what was not saved is given up,
        // and its rescue file with it.
        s.rescue.give_up();
        end = RunEnd::Normal;
    } catch (const Break&) {
        show_rescue_note(s, rescue(s));
        s.screen().text("*Break*");
        end = RunEnd::Break;
    } catch (const EndingSignal&) {
        show_rescue_note(s, rescue(s));
        end = RunEnd::Signal;
    } catch (const Failure& failure) {
        show_fatal_error(s, failure, rescue(s));
        end = RunEnd::FatalError;
    } catch (const std::exception&) {
        // Whatever else goes wrong, the work in memory is written out
        // before the failure goes on to the caller.
        show_rescue_note(s, rescue(s));
        throw;
    }
    try {
        s.console.end_print_job();
    } catch (const Failure& failure) {
        // The rescue, if the run needed one, has been written already.
        show_fatal_error(s, failure, std::nullopt);
        end = RunEnd::FatalError;
    }
    s.console.show();
    return end;
}

RunEnd run_program(Console& console, std::string installed_help_file, RescueFolder state_folder, std::string data_file) {
    Session session(console);
    session.installed_help_file = std::move(installed_help_file);
    session.data_file = std::move(data_file);
    session.rescue.add_state_folder(std::move(state_folder));
    return run_session(session);
}

}  // namespace tallybox
