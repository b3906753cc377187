/*
 * Runs the data-file reader over files and turns its findings into report lines and an exit
 * status. run_check takes the named files one after another, prints their problems to io.out and
 * carries one status through the loop. judged_data_file serves a command that needs the data
 * itself: the same lines go to io.err, and a refused file ends the command with a thrown fault
 * instead of a status.
 */
#include "tool/check.h"

#include "storage/data_file_reading.h"
#include "tool/arguments.h"

namespace tallybox::tool {

const char kCheckHelp[] =
    "Usage: tbxtool check FILE...\n"
    "Tests each data file against the rules of the data-file format and prints\n"
    "every problem as FILE:LINE: message. What the program still loads as the\n"
    "same data (lines ending in a line feed alone, a wrong record count, a record\n"
    "short of fields) is a warning; a file with any other problem the program\n"
    "refuses to load, and export and labels refuse it too. Exit status 0 when all\n"
    "files are sound or have warnings only, 1 when any is not, 2 when one cannot\n"
    "be read.\n";

std::string problem_line(const std::string& file, const FileProblem& problem) {
    return file + ":" + std::to_string(problem.line) + ": " + (problem.warning ? "warning: " : "") + problem.message +
           "\n";
}

// The problems are written before the refusal is thrown, so the user sees the reasons ahead of the
// fault. Otherwise the whole reading is returned, its problems included.
DataFileReading judged_data_file(Context& io, const std::string& name, std::string_view bytes,
                                 std::string_view command, std::string_view nothing) {
    DataFileReading reading = read_data_file(bytes);
    for (const FileProblem& p : reading.problems) io.err << problem_line(name, p);
    if (refused(reading.problems)) throw command_fault(kRefused, command, std::string(nothing) + " from " + name);
    return reading;
}

int run_check(const Words& words, Context& io) {
    const Arguments args = parse_arguments("check", words, {}, {"--help"});
    if (args.has("--help")) {
        io.out << kCheckHelp;
        return kDone;
    }
    if (args.files.empty()) throw usage_fault("check", "no data file named");
    int status = kDone;
    for (const std::string& name : args.files) {
        std::string bytes;
        // A file that cannot be read is said, and the others are checked.
        try {
            bytes = read_input(io, name);
        } catch (const ToolError& fault) {
            io.err << fault.message << "\n";
            // Replaces even an earlier kRefused, while the test below sets kRefused only over
            // kDone: one refused file and one unreadable file give kCannotRun in either order.
            status = kCannotRun;
            continue;
        }
        const std::vector<FileProblem> problems = read_data_file(bytes).problems;
        for (const FileProblem& p : problems) io.out << problem_line(name, p);
        if (refused(problems) && status == kDone) status = kRefused;
    }
    return status;
}

}  // namespace tallybox::tool
