/*
 * Runs the tbxtool command line: the first word picks a subcommand, which gets the remaining words
 * and whose return value becomes the result. Around that stand helpers for reading and writing
 * files and for reporting errors. read_input and write_output catch the Failure thrown by
 * io.files, have report_failure print it to io.err, and hand back an empty optional or a result
 * code, so their callers need not print it again.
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

// This text is kept apart from kSubcommands, so a command added there has to be added here by
// hand.
const char kHelp[] =
    "Usage: tbxtool COMMAND ...\n"
    "Checks, exports and imports the data files (NAME.TBX) of Tallybox, and\n"
    "sets their records as mailing labels.\n"
    "\n"
    "  tbxtool check FILE...                      test data files, list their problems\n"
    "  tbxtool export FILE [--format csv|tsv|json|sql]  records to standard output\n"
    "  tbxtool export FILE --format sqlite -o OUT.db [--force]\n"
    "  tbxtool import CSVFILE -o NEW.TBX [--title TEXT] [--types A,N,...] [--force]\n"
    "  tbxtool labels FILE --lines N --sheet SHEET -o OUT.pdf [--range FIRST-LAST] ...\n"
    "  tbxtool --version                          the version of tbxtool\n"
    "\n"
    "tbxtool COMMAND --help tells more about each command.\n";

using Subcommand = int (*)(const Words&, Context&);

}  // namespace

void report_failure(Context& io, const std::string& name, const Failure& failure, bool writing, std::string_view remedy) {
    io.err << "tbxtool: " << name << ": ";
    if (failure.system_error == 0) {
        // No system call failed: the name itself names no file.
        io.err << (failure.code == error::BadFileNumber ? "not a file name" : error_message(failure.code));
    } else {
        io.err << std::strerror(failure.system_error);
        // A new file is missing only where its folder is.
        std::size_t slash = name.find_last_of('/');
        // Writing "out/a/x.db" without its folder names "out/a". A slash at position 0 is left
        // out, since the folder's name would come out empty.
        if (writing && failure.system_error == ENOENT && failure.code != error::BadFileNumber &&
            slash != std::string::npos && slash > 0)
            io.err << ": the folder " << name.substr(0, slash) << " does not exist";
    }
    if (!remedy.empty()) io.err << " (" << remedy << ")";
    io.err << "\n";
}

// An empty optional means the failure has been reported; an empty string is still a successful
// read.
std::optional<std::string> read_input(Context& io, const std::string& name) {
    try {
        return io.files.read_file(name);
    } catch (const Failure& failure) {
        report_failure(io, name, failure);
        return std::nullopt;
    }
}

// Returns the code as well as printing, so a caller can end with a single return statement.
int usage_error(Context& io, std::string_view command, const std::string& problem) {
    io.err << "tbxtool " << command << ": " << problem << "; see tbxtool " << command << " --help\n";
    return kCannotRun;
}

// Without force, an existing file shows up as a FileAlreadyExists failure from write_new_file, not
// through a test beforehand. That case alone gives kRefused and the hint about --force; other
// failures give kCannotRun.
int write_output(Context& io, const std::string& name, std::string_view bytes, bool force) {
    try {
        if (force)
            io.files.write_file(name, bytes);
        else
            io.files.write_new_file(name, bytes);
    } catch (const Failure& failure) {
        const bool exists = failure.code == error::FileAlreadyExists;
        report_failure(io, name, failure, true, exists ? "give --force to replace it" : "");
        return exists ? kRefused : kCannotRun;
    }
    return kDone;
}

int run_tool(const Words& words, Context& io) {
    static const std::map<std::string, Subcommand, std::less<>> kSubcommands = {
        {"check", run_check}, {"export", run_export}, {"import", run_import}, {"labels", run_labels}};
    // Help is caught here only as the first word; in "export --help" it is passed on to
    // run_export.
    if (!words.empty() && (words.front() == "--help" || words.front() == "-h" || words.front() == "help")) {
        io.out << kHelp;
        return kDone;
    }
    // With more words after it, --version is looked up as a command and reported as unknown.
    if (words.size() == 1 && words.front() == "--version") {
        io.out << "tbxtool " TALLYBOX_VERSION "\n";
        return kDone;
    }
    // The test for no words comes first because front() on an empty vector is undefined.
    auto it = words.empty() ? kSubcommands.end() : kSubcommands.find(words.front());
    if (it == kSubcommands.end()) {
        if (!words.empty()) io.err << "tbxtool: unknown command " << words.front() << "\n";
        io.err << kHelp;
        return kCannotRun;
    }
    return it->second(Words(words.begin() + 1, words.end()), io);
}

}  // namespace tallybox::tool
