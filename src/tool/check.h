#pragma once
// tbxtool check: every problem the data-file reader finds, reported with
// the line it was found on.

#include <string>
#include <string_view>
#include <vector>

#include "storage/data_file_reading.h"
#include "tool/tool.h"

namespace tallybox::tool {

// "FILE:LINE: message", with "warning: " before a warning's message.
std::string problem_line(const std::string& file, const FileProblem& problem);

// The data file's bytes as LOAD reads them: its problems are said on the
// error stream as check says them, and where it is refused the command's
// fault "tbxtool COMMAND: NOTHING from FILE" is thrown.
DataFileReading judged_data_file(Context& io, const std::string& name, std::string_view bytes,
                                 std::string_view command, std::string_view nothing);

extern const char kCheckHelp[];
int run_check(const Words& words, Context& io);

}  // namespace tallybox::tool
