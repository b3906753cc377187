/*
 * Turns the words of the command line into either an exit status or a data file to start with, and
 * explains in one line why a named file cannot be loaded. The word reader keeps the file exactly
 * as typed; splitting it into folder and name is a separate step, and the load test takes a name
 * to read and another to show in messages. None of the three steps calls another, so the caller
 * carries the results between them.
 */
#include "commands/arguments.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "console/failure.h"
#include "console/file_system.h"
#include "console/text_file.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"

namespace tallybox {
namespace {

constexpr std::string_view kUsage = "usage: tallybox [FILE | --help | --version]";

constexpr std::string_view kHelp =
    "Tallybox-Quick Database: a single-user flat-file record database for the\n"
    "text terminal. Run it in a terminal of at least 80x24; everything else is\n"
    "asked on the screen. HELP at its command prompt shows the help file.\n"
    "FILE, a data file (NAME, NAME.TBX or PATH/NAME.TBX), is loaded at start, as\n"
    "menu choice 2 would load it, and the run works in its folder.\n"
    "\n"
    "Files (in the current directory):\n"
    "  NAME.TBX      a data file, written by SAVE and read at start-up (menu 2)\n"
    "  TALLYBOX.HLP  the help file (without one here, the installed copy)\n"
    "  RESCUE.TBX    unsaved records, kept current while the program runs;\n"
    "                SAVE, END and menu choice 0 remove it, any other ending\n"
    "                leaves it (where the current directory cannot take it:\n"
    "                $XDG_STATE_HOME/tallybox/)\n"
    "\n"
    "Environment:\n"
    "  TALLYBOX_PRINTER  where printer output goes: a file or device, or\n"
    "                    '|command' to hand each printout to a command\n"
    "                    (unset: /dev/lp0, else the CUPS default printer)\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "See tallybox(1).\n";

}  // namespace

CommandLine read_command_line(std::span<char* const> words, std::ostream& out, std::ostream& err) {
    CommandLine line;
    // Returns a copy of the line with only the status set: data_file is filled in after the last
    // possible refusal, so a refused line never carries one.
    auto refuse = [&](const std::string& why) {
        err << "tallybox: " << why << "; see tallybox --help\n";
        line.answered = kExitUsage;
        return line;
    };
    std::vector<std::string> files;
    std::optional<std::string> answer;
    bool options_over = false;
    for (std::string_view word : words) {
        // The empty test must precede front(), which is undefined on an empty string. A lone "-"
        // counts as a file name, and after "--" so does a word such as "-x".
        if (options_over || word.empty() || word.front() != '-' || word == "-") {
            if (word.empty()) return refuse("an empty word names no data file");
            files.emplace_back(word);
        } else if (word == "--") {
            options_over = true;
        } else if (word == "--help" || word == "-h" || word == "--version") {
            // The same option given twice is refused too, as is "-h" with "--help".
            if (answer) return refuse(std::string(word) + " and " + *answer + " cannot go together");
            answer = std::string(word);
        } else {
            return refuse("unknown option " + std::string(word));
        }
    }
    // Checked after the loop, so the order of files and options makes no difference: "A --help"
    // and "--help A" get the same refusal.
    if (files.size() > 1) return refuse("one data file at a time, not " + std::to_string(files.size()));
    if (answer && !files.empty()) return refuse(*answer + " takes no data file");
    if (!answer) {
        if (!files.empty()) line.data_file = files.front();
        return line;
    }
    if (*answer == "--version")
        out << "tallybox " << TALLYBOX_VERSION << '\n';
    else
        out << kUsage << "\n\n" << kHelp;
    // An answer that could not be written (a full disk, a closed pipe)
    // must not look like one that was.
    out.flush();
    line.answered = out ? 0 : kExitWriteFailed;
    return line;
}

NamedFile named_file(const std::string& given) {
    const std::size_t slash = given.rfind('/');
    NamedFile file;
    // A slash at position 0 is kept, so "/A.TBX" gives folder "/" and not "", which would mean the
    // current folder. "x/y/A.TBX" gives "x/y".
    if (slash != std::string::npos) file.folder = given.substr(0, slash == 0 ? 1 : slash);
    file.name = slash == std::string::npos ? given : given.substr(slash + 1);
    // A path ending in a slash, such as "x/", leaves the name empty, and no extension is added to
    // it.
    if (!file.name.empty()) file.name = data_file_name(file.name);
    return file;
}

std::optional<std::string> load_refusal(FileSystem& files, const std::string& name, const std::string& told_as) {
    if (!has_name_part(name)) return told_as + ": not a data file's name";
    std::string bytes;
    try {
        bytes = files.read_file(name);
    } catch (const Failure& failure) {
        // The system's own error number wins; a plain FileNotFound is given ENOENT so that it
        // reads alike. 0 means no system error is known, and the message then comes from the
        // failure code.
        const int err = failure.system_error != 0 ? failure.system_error
                        : failure.code == error::FileNotFound ? ENOENT
                                                             : 0;
        return told_as + ": " + (err != 0 ? std::string(std::strerror(err)) : std::string(error_message(failure.code)));
    }
    const DataFileReading reading = read_data_file(bytes);
    // Warnings alone do not stop a load; the first problem that is not a warning is the one
    // reported.
    for (const FileProblem& problem : reading.problems)
        if (!problem.warning)
            return told_as + ":" + std::to_string(problem.line) + ": " + problem.message + " (tbxtool check " + told_as +
                   " lists every problem)";
    return std::nullopt;
}

}  // namespace tallybox
