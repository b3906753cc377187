#pragma once
// tbxtool check: every rule of the data-file format tested, each broken
// rule reported with the line it was found on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/data_file.h"
#include "tool/tool.h"

namespace tallybox::tool {

struct FileProblem {
    int line = 0;
    std::string message;
    // LOAD still reads the file as the data it holds (SAVE writes it back
    // in the proper form); otherwise the file is refused or would lose
    // data on the way.
    bool warning = false;
};

// What is wrong with a data file's bytes, in line order; nothing for a
// sound file, which LOAD reads back exactly as it was written.
std::vector<FileProblem> check_data_file(std::string_view bytes);

// Whether any of the problems is more than a warning.
bool refused(const std::vector<FileProblem>& problems);

// "FILE:LINE: message", with "warning: " before a warning's message.
std::string problem_line(const std::string& file, const FileProblem& problem);

// The data file's bytes as LOAD reads them, once judged as check judges
// them: the warnings are said on the error stream, and where check refuses
// the file or LOAD cannot read it, nothing comes back but a line
// "tbxtool COMMAND: NOTHING from FILE".
std::optional<DataFileReading> judged_data_file(Context& io, const std::string& name, std::string bytes,
                                                std::string_view command, std::string_view nothing);

extern const char kCheckHelp[];
int run_check(const Words& words, Context& io);

}  // namespace tallybox::tool
