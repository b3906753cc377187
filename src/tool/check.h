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
};

// What is wrong with a data file's bytes, in line order; nothing for a
// sound file, which LOAD reads back exactly as it was written.
std::vector<FileProblem> check_data_file(std::string_view bytes);

extern const char kCheckHelp[];
int run_check(const Words& words, Context& io);

}  // namespace tallybox::tool
