#pragma once
// tbxtool: data files checked, exported and imported from the shell. Each
// subcommand takes its words after the subcommand's name, writes its
// results to out and its complaints to err, and returns the exit status.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "platform/disk_files.h"

namespace tallybox::tool {

// Exit statuses shared by every subcommand.
inline constexpr int kDone = 0;
// The data is unsound or refused: a problem found by check, a CSV file the
// data file cannot hold, an output file that already exists.
inline constexpr int kRefused = 1;
// The command could not run: wrong words, a file that cannot be read or
// written.
inline constexpr int kCannotRun = 2;

struct Context {
    std::ostream& out;
    std::ostream& err;
    DiskFiles& files;
};

using Words = std::vector<std::string>;

// "1 record", "2 records": a count and its noun.
inline std::string count_of(long long n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The whole program: words are the command line after the program's name.
int run_tool(const Words& words, Context& io);

// "tbxtool: FILE: message" on err for a failure of the file system, in the
// system's own words ("No such file or directory", "Is a directory"); for
// a file being written, the folder that does not exist is named. A remedy,
// where there is one, follows in parentheses on the same line.
void report_failure(Context& io, const std::string& name, const Failure& failure, bool writing = false,
                    std::string_view remedy = {});

// The whole content of a file; nothing, after a report, when it cannot be
// read.
std::optional<std::string> read_input(Context& io, const std::string& name);

// Wrong words for a command: one line on err with the problem and where the
// command's usage is told. The exit status.
int usage_error(Context& io, std::string_view command, const std::string& problem);

// Writes a new file whole, as SAVE does; an existing file is replaced only
// when force is set. The exit status.
int write_output(Context& io, const std::string& name, std::string_view bytes, bool force);

}  // namespace tallybox::tool
