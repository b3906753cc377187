#pragma once
// The program's own command line: a data file to start with, or, as
// installed programs do, --help (-h) and --version answered without a run.
// A wrong word is refused with one line.

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tallybox {

class FileSystem;

inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 1;
// A data file named on the command line that is missing or refused.
inline constexpr int kExitNoFile = 1;

struct CommandLine {
    // The exit status, when the words are answered without a run.
    std::optional<int> answered;
    // The data file to start with, as given.
    std::optional<std::string> data_file;
};

// Reads the words after the program's name; what is answered goes to out,
// a refusal to err as one line.
CommandLine read_command_line(std::span<char* const> words, std::ostream& out, std::ostream& err);

// Where a data file named on the command line is: its folder ("" for the
// current one) and its name there, with ".TBX" added when that has no ".".
struct NamedFile {
    std::string folder;
    std::string name;
};
NamedFile named_file(const std::string& given);

// Why the file of that name cannot be loaded, in one line that names it
// as told_as, or nothing.
std::optional<std::string> load_refusal(FileSystem& files, const std::string& name, const std::string& told_as);

}  // namespace tallybox
