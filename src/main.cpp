// The program on the real devices: the terminal it was started in, the
// printer named by TALLYBOX_PRINTER, the computer's clock and the current
// directory.

#include <cstdio>
#include <exception>
#include <ext/stdio_filebuf.h>
#include <ostream>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "platform/disk_files.h"
#include "platform/installed_files.h"
#include "platform/printer.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "commands/arguments.h"
#include "commands/program.h"

namespace {

// Exit statuses: a run ended by Ctrl+C reports 130 like any interrupted
// command, so that scripts can tell it from a finished run.
constexpr int kExitNormal = 0;
constexpr int kExitBreak = 130;
constexpr int kExitFatal = 1;

// A run ended by a signal reports 128 and the signal's number, as a shell
// does for a command the signal ended.
int exit_status(tallybox::RunEnd end, const tallybox::Terminal& terminal) {
    switch (end) {
        case tallybox::RunEnd::Normal: return kExitNormal;
        case tallybox::RunEnd::Break: return kExitBreak;
        case tallybox::RunEnd::FatalError: return kExitFatal;
        case tallybox::RunEnd::Signal: return 128 + terminal.ending_signal();
    }
    return kExitFatal;
}

// Runs the program with the terminal taken over; failures that escape the
// run come back as a message for standard error.
int run(tallybox::Terminal& terminal, std::string& problem) {
    tallybox::Printer printer = tallybox::Printer::from_environment();
    tallybox::SystemClock clock;
    tallybox::DiskFiles files;
    const std::string state_folder = tallybox::state_folder();
    tallybox::DiskFiles state_files(state_folder, {}, tallybox::DiskFiles::MissingFolder::Create);
    tallybox::RescueFolder state{state_folder.empty() ? nullptr : &state_files, state_folder};
    tallybox::Console console(tallybox::Devices{terminal, terminal, printer, clock, files});
    try {
        tallybox::RunEnd end = tallybox::run_program(console, tallybox::installed_help_file(), state);
        terminal.close(&console.grid());
        return exit_status(end, terminal);
    } catch (const tallybox::Failure& failure) {
        problem = std::string(tallybox::error_message(failure.code)) + " (" + failure.where.file_name() + ":" +
                  std::to_string(failure.where.line()) + ")";
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unexpected failure";
    }
    terminal.close(&console.grid());
    return kExitFatal;
}

// A line for standard error, after the program's name.
void complain(std::string_view problem) {
    std::fprintf(stderr, "tallybox: %.*s\n", static_cast<int>(problem.size()), problem.data());
}

// The answer to --help, --version or a wrong argument, when there is one.
// Streams on the standard files are made for it alone: the standard
// streams would be set up at every start, runs of the program included.
std::optional<int> answer(int argc, char** argv) {
    if (argc <= 1) return std::nullopt;
    __gnu_cxx::stdio_filebuf<char> out_buffer(stdout, std::ios::out), err_buffer(stderr, std::ios::out);
    std::ostream out(&out_buffer), err(&err_buffer);
    return tallybox::answer_command_line(std::span(argv + 1, argc - 1), out, err);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = answer(argc, argv)) return *answered;
    try {
        tallybox::Terminal terminal;
        std::string problem;
        int status = run(terminal, problem);
        if (!problem.empty()) complain(problem);
        return status;
    } catch (const std::exception& e) {
        complain(e.what());
    }
    return kExitFatal;
}
