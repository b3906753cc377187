#pragma once
// The records of a data file as SQL that psql and sqlite3 both load as it
// stands: in one transaction, a CREATE TABLE named after the data file
// with a column for the record number and one per field, an INSERT per
// record with every value a quoted string (NULL for a blank value of a
// numeric column), and the title and stored file
// name in the table tallybox_metadata. Also the naming and typing the
// SQLite database export shares.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/table.h"

namespace tallybox::tool {

inline constexpr std::string_view kMetadataTable = "tallybox_metadata";
// The column of the record number in the SQL text.
inline constexpr std::string_view kRecordColumn = "tallybox_record";

// The table name for a data file: its name without folder and extension.
std::string table_name_for(const std::string& file_name);

// A name as a SQL identifier: between double quotes, each one inside
// doubled, so that any text a data file holds names a table or column.
std::string sql_identifier(std::string_view name);

// A column's type: NUMERIC for a numeric column, which a server keeps as
// the exact decimal written (25.50 with its scale) and SQLite as an
// INTEGER or REAL that sorts as a number; TEXT otherwise.
std::string_view sql_type(const Column& column);

// The key and value rows of tallybox_metadata.
std::vector<std::pair<std::string, std::string>> metadata(const Table& table, const std::string& table_name);
// Makes tallybox_metadata where it is not there yet. One metadata table
// serves every list loaded into the same database, by either export: its
// rows name the table they describe, then the key and the value.
std::string metadata_table_sql();

std::string sql_text(const Table& table, const std::string& table_name);

}  // namespace tallybox::tool
