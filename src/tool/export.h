#pragma once
// tbxtool export: the records of a data file as CSV, TSV, JSON or a SQLite
// database, every text in UTF-8.

#include <string>

#include "tool/table.h"
#include "tool/tool.h"

namespace tallybox::tool {

// A header row of the column names, then one row per record.
std::string csv_text(const Table& table);
std::string tsv_text(const Table& table);
// An array of one object per record; the values of a numeric column are
// JSON numbers written with their own digits, or null where blank, all
// others strings.
std::string json_text(const Table& table);

extern const char kExportHelp[];
int run_export(const Words& words, Context& io);

}  // namespace tallybox::tool
