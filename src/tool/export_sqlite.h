#pragma once
// The records of a data file as a SQLite database: one table named after
// the data file, a column per field (NUMERIC for a numeric column, TEXT
// otherwise, as in the SQL text), one
// row per record in record order (the rowid is the record number), and the
// title and stored file name in the table tallybox_metadata.

#include <string>

#include "tool/table.h"
#include "tool/tool.h"

namespace tallybox::tool {

// Builds the database in memory and writes it to out_path whole, as SAVE
// writes a data file: an existing file is replaced only when force is set.
void export_sqlite(const Table& table, const std::string& table_name, const std::string& out_path, bool force,
                   Context& io);

}  // namespace tallybox::tool
