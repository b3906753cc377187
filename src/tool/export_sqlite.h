#pragma once
// The records of a data file as a SQLite database: one table named after
// the data file, a column per field (REAL for a numeric field whose every
// value reads as a number, TEXT otherwise), one row per record in record
// order (the rowid is the record number), and the title and stored file
// name in the table tallybox_metadata.

#include <string>

#include "tool/table.h"
#include "tool/tool.h"

namespace tallybox::tool {

inline constexpr std::string_view kMetadataTable = "tallybox_metadata";

// The table name for a data file: its name without folder and extension.
std::string table_name_for(const std::string& file_name);

// Builds the database in memory and writes it to out_path whole, as SAVE
// writes a data file: an existing file is replaced only when force is set.
int export_sqlite(const Table& table, const std::string& table_name, const std::string& out_path, bool force,
                  Context& io);

}  // namespace tallybox::tool
