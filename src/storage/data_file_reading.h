#pragma once
// The one reader of data files. It tests every rule of the format on the
// line it applies to, and records each problem with its line, in the words
// of tbxtool check and in the one line the load shows for it. A file with
// warnings alone holds the data its lines say and loads as it; a file with
// any other problem is refused by the load, and by tbxtool, whole.

#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace tallybox {

struct FileProblem {
    int line = 0;
    // As tbxtool check says it.
    std::string message;
    // The load still reads the file as the data it holds (SAVE writes it
    // back in the proper form); otherwise the file is refused, since it
    // would load as other data than it holds, or lose some.
    bool warning = false;
    // What the load shows for it: why it refuses the file, or what it made
    // of a warning; empty where it says nothing.
    std::string load_line;
};

struct DataFileReading {
    // The data the file holds; not to be used when the file is refused.
    Store store;
    // Header item 1, the name the file was saved under.
    std::string stored_name;
    // Whether the stored file name, the title and the three numbers of the
    // header could be read, the first two short enough for the load to
    // show them.
    bool header_read = false;
    // Every problem, in line order.
    std::vector<FileProblem> problems;
    // The load's line for the first problem it refuses the file over;
    // empty when it takes the file.
    std::string problem;
    // The load's lines about the warnings, for a file it takes.
    std::vector<std::string> notes;
};

// Reads a data file's bytes, in time linear in their number.
DataFileReading read_data_file(std::string_view bytes);

// Whether any of the problems is more than a warning.
bool refused(const std::vector<FileProblem>& problems);

}  // namespace tallybox
