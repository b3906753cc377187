#pragma once
// The file listing: the names of files on the screen in columns.

#include <string>
#include <vector>

#include "console/channel.h"

namespace tallybox {

// The screen output of a file listing: each name in 12 columns, as many to
// a line as fit the channel, the line ended at the end.
void show_file_listing(Channel& screen, const std::vector<std::string>& names);

}  // namespace tallybox
