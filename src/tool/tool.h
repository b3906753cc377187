#pragma once
// tbxtool: data files checked, exported and imported from the shell. Each
// subcommand takes its words after the subcommand's name, writes its
// results to out and its warnings to err, and returns the exit status; a
// fault that ends it is thrown as a ToolError, which run_tool says.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "platform/terminal_text.h"

namespace tallybox::tool {

// Exit statuses shared by every subcommand.
inline constexpr int kDone = 0;
// The data is unsound or refused: a problem found by check, a CSV file the
// data file cannot hold, an output file that already exists.
inline constexpr int kRefused = 1;
// The command could not run: wrong words, a file that cannot be read or
// written.
inline constexpr int kCannotRun = 2;

// Which of the two outputs is a terminal: isatty on their descriptors for
// the program, whatever a test says for its own streams.
struct Terminals {
    bool out = false;
    bool err = false;
    bool utf8 = true;  // whether they read UTF-8
};

struct Context {
    std::ostream& out;
    std::ostream& err;
    DiskFiles& files;
    // What of out and err a terminal reads, which sees no control byte of
    // a file or a word.
    Terminals terminals{};
};

using Words = std::vector<std::string>;

// "1 record", "2 records": a count and its noun.
inline std::string count_of(long long n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// What ends a command short: its exit status and the one line run_tool
// writes on err for it.
struct ToolError {
    int status;
    std::string message;
};

// Wrong words for a command: the problem and where the command's usage is
// told, "tbxtool COMMAND: problem; see tbxtool COMMAND --help".
ToolError usage_fault(std::string_view command, std::string_view problem);

// "tbxtool COMMAND: message".
ToolError command_fault(int status, std::string_view command, std::string_view message);

// "tbxtool: FILE: message" for a failure of the file system, in the
// system's own words ("No such file or directory", "Is a directory"); for
// a file being written, the folder that does not exist is named.
ToolError file_fault(const std::string& name, const Failure& failure, bool writing = false);

// The whole program: words are the command line after the program's name.
// A ToolError that a command throws is said here and gives the status.
int run_tool(const Words& words, Context& io);

// The whole content of a file; one that cannot be read is thrown as its
// file_fault.
std::string read_input(Context& io, const std::string& name);

// Writes a new file whole, as SAVE does; an existing file is replaced only
// when force is set, and is otherwise a refusal (status 1) that names the
// remedy. Other failures are thrown as the file's file_fault.
void write_output(Context& io, const std::string& name, std::string_view bytes, bool force);

}  // namespace tallybox::tool
