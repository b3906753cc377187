// The program on the real devices: the terminal it was started in, the
// printer named by TALLYBOX_PRINTER, the computer's clock and the current
// directory.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ext/stdio_filebuf.h>
#include <ostream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "platform/disk_files.h"
#include "platform/file_names.h"
#include "platform/installed_files.h"
#include "platform/locale_codeset.h"
#include "platform/printer.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_text.h"
#include "commands/arguments.h"
#include "commands/commands.h"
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

// The folders the run keeps its files in, the current directory and the
// state folder, their files named as the program names them.
struct Folders {
    explicit Folders(const tallybox::FileNameCodec& codec) : here(here_on_disk, codec), state(state_on_disk, codec) {}
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    tallybox::DiskFiles here_on_disk;
    tallybox::LocaleFileNames here;
    const std::string state_path = tallybox::state_folder();
    tallybox::DiskFiles state_on_disk{state_path, {}, tallybox::DiskFiles::MissingFolder::Create};
    tallybox::LocaleFileNames state;
};

// Runs the program with the terminal taken over; failures that escape the
// run come back as a message for standard error.
int run(tallybox::Terminal& terminal, tallybox::Printer& printer, std::string& problem, Folders& folders,
        const std::string& data_file) {
    tallybox::SystemClock clock;
    tallybox::RescueFolder state{folders.state_path.empty() ? nullptr : &folders.state,
                                 folders.here.codec().from_disk(folders.state_path)};
    tallybox::Console console(tallybox::Devices{terminal, terminal, printer, clock, folders.here});
    try {
        tallybox::RunEnd end = tallybox::run_program(console, tallybox::installed_help_file(), state, data_file);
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

// A line for standard error, after the program's name. A terminal is shown
// no control byte of a name in it.
void complain(std::string_view problem) {
    const std::string line = "tallybox: " + std::string(problem) + "\n";
    const std::string shown =
        ::isatty(STDERR_FILENO) ? tallybox::shown_on_terminal(line, tallybox::environment_is_utf8()) : line;
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

// The command line read: the answer to --help, --version or a wrong word,
// or what the run starts with. Streams on the standard files are made for
// it alone: the standard streams would be set up at every start, runs of
// the program included.
tallybox::CommandLine read_command_line(int argc, char** argv) {
    if (argc <= 1) return {};
    __gnu_cxx::stdio_filebuf<char> out_buffer(stdout, std::ios::out), err_buffer(stderr, std::ios::out);
    std::ostream out(&out_buffer), err_file(&err_buffer);
    tallybox::TerminalText err(err_file, ::isatty(STDERR_FILENO) != 0, tallybox::environment_is_utf8());
    return tallybox::read_command_line(std::span(argv + 1, argc - 1), out, err.stream());
}

// Goes to the folder of the data file named on the command line, where the
// run works, and makes sure the file is there and loads; the exit status
// when it is not or does not. name is the file's name in its folder.
// The name is the locale's, as given; the program names it in the code
// page, and where that cannot show it whole, the shown name stands for it.
std::optional<int> go_to_data_file(const std::string& given, Folders& folders, std::string& name) {
    const tallybox::NamedFile file = tallybox::named_file(given);
    if (file.name.empty()) {
        complain(given + ": names a folder, not a data file");
        return tallybox::kExitNoFile;
    }
    if (!file.folder.empty() && ::chdir(file.folder.c_str()) != 0) {
        complain(file.folder + ": " + std::strerror(errno));
        return tallybox::kExitNoFile;
    }
    const tallybox::FileNameCodec& codec = folders.here.codec();
    const std::string shown = codec.from_disk(file.name);
    if (codec.to_disk(shown) != file.name) folders.here.remember(shown, file.name);
    name = tallybox::listed_name(folders.here, shown);
    // Told with the folder as it was given, so that the check it suggests
    // runs where the user is.
    const std::size_t slash = given.rfind('/');
    const std::string folder_given = slash == std::string::npos ? "" : given.substr(0, slash + 1);
    const std::string told =
        folder_given + (name == shown ? file.name : codec.to_disk(name).value_or(file.name));
    if (auto why = tallybox::load_refusal(folders.here, name, told)) {
        complain(*why);
        return tallybox::kExitNoFile;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const tallybox::CommandLine command_line = read_command_line(argc, argv);
    if (command_line.answered) return *command_line.answered;
    Folders folders(tallybox::FileNameCodec::of_locale());
    // Before the run goes to the folder of a data file named on the command
    // line: a printer file named by a relative path is where the user is.
    tallybox::Printer printer = tallybox::Printer::from_environment();
    std::string data_file;
    if (command_line.data_file)
        if (auto refused = go_to_data_file(*command_line.data_file, folders, data_file)) return *refused;
    try {
        tallybox::Terminal terminal;
        std::string problem;
        int status = run(terminal, printer, problem, folders, data_file);
        if (!problem.empty()) complain(problem);
        return status;
    } catch (const std::exception& e) {
        complain(e.what());
    }
    return kExitFatal;
}
