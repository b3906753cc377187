#pragma once
// tbxtool check: every rule of the data-file format tested, each broken
// rule reported with the line it was found on.

#include <string>
#include <string_view>
#include <vector>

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

extern const char kCheckHelp[];
int run_check(const Words& words, Context& io);

}  // namespace tallybox::tool
