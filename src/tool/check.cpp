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

std::optional<DataFileReading> judged_data_file(Context& io, const std::string& name, std::string_view bytes,
                                                std::string_view command, std::string_view nothing) {
    DataFileReading reading = read_data_file(bytes);
    for (const FileProblem& p : reading.problems) io.err << problem_line(name, p);
    if (!refused(reading.problems)) return reading;
    io.err << "tbxtool " << command << ": " << nothing << " from " << name << "\n";
    return std::nullopt;
}

int run_check(const Words& words, Context& io) {
    std::string problem;
    std::optional<Arguments> args = parse_arguments(words, {}, {"--help"}, &problem);
    if (args && args->has("--help")) {
        io.out << kCheckHelp;
        return kDone;
    }
    if (!args || args->files.empty()) return usage_error(io, "check", args ? "no data file named" : problem);
    int status = kDone;
    for (const std::string& name : args->files) {
        std::optional<std::string> bytes = read_input(io, name);
        if (!bytes) {
            status = kCannotRun;
            continue;
        }
        const std::vector<FileProblem> problems = read_data_file(*bytes).problems;
        for (const FileProblem& p : problems) io.out << problem_line(name, p);
        if (refused(problems) && status == kDone) status = kRefused;
    }
    return status;
}

}  // namespace tallybox::tool
