#pragma once
// tbxtool import: a data file built from a CSV file with a header row.

#include "tool/tool.h"

namespace tallybox::tool {

extern const char kImportHelp[];
int run_import(const Words& words, Context& io);

}  // namespace tallybox::tool
