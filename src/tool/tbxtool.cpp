/*
 * Picks the subcommand named by the first word, runs it and turns its outcome into an exit status.
 * Faults travel as ToolError: the helpers here build them, read_input and write_output translate a
 * Failure of the file system into one, and run_tool prints the message and returns the status.
 * Subcommands write through the wrapped streams of the Context made in run_tool, not through the
 * caller's own.
 */
#include <cerrno>
#include <cstring>
#include <map>

#include "console/failure.h"
#include "tool/check.h"
#include "tool/export.h"
#include "tool/import.h"
#include "tool/labels.h"
#include "tool/tool.h"

namespace tallybox::tool {

namespace {

const char kHelp[] =
    "Usage: tbxtool COMMAND ...\n"
    "Checks, exports and imports the data files (NAME.TBX) of Tallybox, and\n"
    "sets their records as mailing labels.\n"
    "\n"
    "  tbxtool check FILE...                      test data files, list their problems\n"
    "  tbxtool export FILE [--format csv|tsv|json|sql]  records to standard output\n"
    "  tbxtool export FILE --format sqlite -o OUT.db [--force]\n"
    "  tbxtool export FILE --format sql --dialect postgresql  SQL for psql alone\n"
    "  tbxtool import CSVFILE -o NEW.TBX [--title TEXT] [--types A,N,...] [--separator C] [--force]\n"
    "  tbxtool labels FILE --lines N --sheet SHEET -o OUT.pdf [--range FIRST-LAST] ...\n"
    "  tbxtool --version                          the version of tbxtool\n"
    "\n"
    "tbxtool COMMAND --help tells more about each command.\n";

using Subcommand = int (*)(const Words&, Context&);

}  // namespace

// Built on command_fault, so wrong words and other faults of a command begin with the same prefix.
ToolError usage_fault(std::string_view command, std::string_view problem) {
    return command_fault(kCannotRun, command,
                         std::string(problem) + "; see tbxtool " + std::string(command) + " --help");
}

ToolError command_fault(int status, std::string_view command, std::string_view message) {
    return {status, "tbxtool " + std::string(command) + ": " + std::string(message)};
}

ToolError file_fault(const std::string& name, const Failure& failure, bool writing) {
    std::string message = "tbxtool: " + name + ": ";
    if (failure.system_error == 0) {
        // No system call failed: the name itself names no file.
        message += failure.code == error::BadFileNumber ? "not a file name" : error_message(failure.code);
    } else {
        message += std::strerror(failure.system_error);
        // A new file is missing only where its folder is.
        std::size_t slash = name.find_last_of('/');
        // ENOENT on writing "out/new/a.db" adds that the folder out/new does not exist. A name
        // without a slash has no folder to tell, and a slash at 0 would leave an empty one.
        if (writing && failure.system_error == ENOENT && failure.code != error::BadFileNumber &&
            slash != std::string::npos && slash > 0)
            message += ": the folder " + name.substr(0, slash) + " does not exist";
    }
    return {kCannotRun, message};
}

std::string read_input(Context& io, const std::string& name) {
    try {
        return io.files.read_file(name);
    } catch (const Failure& failure) {
        // run_tool catches ToolError and not Failure, so a Failure let through here would end the
        // command without its message and status.
        throw file_fault(name, failure);
    }
}

void write_output(Context& io, const std::string& name, std::string_view bytes, bool force) {
    try {
        // Whether the file exists is not asked beforehand: write_new_file reports it as a Failure,
        // handled below.
        if (force)
            io.files.write_file(name, bytes);
        else
            io.files.write_new_file(name, bytes);
    } catch (const Failure& failure) {
        ToolError fault = file_fault(name, failure, true);
        if (failure.code == error::FileAlreadyExists) {
            // file_fault gives status 2; an existing file is a refusal, so a script can tell it by
            // status 1.
            fault.status = kRefused;
            fault.message += " (give --force to replace it)";
        }
        throw fault;
    }
}

int run_tool(const Words& words, Context& given) {
    // io refers to the streams of these two, so they must live until the subcommand has returned.
    TerminalText out(given.out, given.terminals.out, given.terminals.utf8),
        err(given.err, given.terminals.err, given.terminals.utf8);
    Context io{out.stream(), err.stream(), given.files, given.terminals};
    static const std::map<std::string, Subcommand, std::less<>> kSubcommands = {
        {"check", run_check}, {"export", run_export}, {"import", run_import}, {"labels", run_labels}};
    // Looks at the first word alone: "export --help" goes on to run_export.
    if (!words.empty() && (words.front() == "--help" || words.front() == "-h" || words.front() == "help")) {
        io.out << kHelp;
        return kDone;
    }
    // With further words after it, --version falls through and is reported as an unknown command.
    if (words.size() == 1 && words.front() == "--version") {
        io.out << "tbxtool " TALLYBOX_VERSION "\n";
        return kDone;
    }
    // front() on an empty vector is undefined, so no words at all is treated like a command not
    // found: help on err, status 2.
    auto it = words.empty() ? kSubcommands.end() : kSubcommands.find(words.front());
    if (it == kSubcommands.end()) {
        if (!words.empty()) io.err << "tbxtool: unknown command " << words.front() << "\n";
        io.err << kHelp;
        return kCannotRun;
    }
    try {
        // The subcommand's own name is left off: "check A.TBX B.TBX" hands run_check the two file
        // names.
        return it->second(Words(words.begin() + 1, words.end()), io);
    } catch (const ToolError& fault) {
        io.err << fault.message << "\n";
        return fault.status;
    }
}

}  // namespace tallybox::tool
