#pragma once
// The records of a data file as SQL text: in one transaction, a CREATE
// TABLE named after the data file with a column for the record number and
// one per field, an INSERT per record with every value a quoted string
// (NULL for a blank value of a numeric column), and the title and stored
// file name in the table tallybox_metadata. Also the naming and typing the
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
// PostgreSQL keeps the first 63 bytes of a name and drops the rest, so
// that two names which differ only past them would be one.
inline constexpr std::size_t kLongestIdentifier = 63;

enum class SqlDialect {
    // What psql and sqlite3 both load as it stands.
    Portable,
    // For psql: the text says it is UTF-8, whatever the database's encoding
    // and the client's.
    PostgreSQL,
};

// The table name for a data file: its name without folder and extension.
std::string table_name_for(const std::string& file_name);

// A name as a SQL identifier: between double quotes, each one inside
// doubled, so that any text a data file holds names a table or column.
std::string sql_identifier(std::string_view name);

// A column's type: NUMERIC for a numeric column, which a server keeps as
// the exact decimal written (25.50 with its scale) and SQLite as an
// INTEGER or REAL that sorts as a number; TEXT otherwise.
std::string_view sql_type(const Column& column);

// The names of a table in SQL, each of at most longest bytes: a longer one
// is shortened (as distinct_names does), and the whole name of every field
// whose column name holds only part of it is kept in the metadata.
struct SqlNames {
    std::string table;
    std::vector<std::string> columns;
    // Each column whose name was cut (past longest, or to make room for
    // its number), with its field's whole name.
    std::vector<std::pair<std::string, std::string>> shortened;
};
SqlNames sql_names(const Table& table, const std::string& table_name, const std::vector<std::string>& taken_already,
                   std::size_t longest);

// The key and value rows of tallybox_metadata: the title, the stored file
// name, the table's whole name, and a row "column:NAME" with the whole
// name of each shortened column.
std::vector<std::pair<std::string, std::string>> metadata(const Table& table, const std::string& table_name,
                                                          const SqlNames& names);
// Makes tallybox_metadata where it is not there yet. One metadata table
// serves every list loaded into the same database, by either export: its
// rows name the table they describe, then the key and the value.
std::string metadata_table_sql();

std::string sql_text(const Table& table, const std::string& table_name, SqlDialect dialect);

}  // namespace tallybox::tool
