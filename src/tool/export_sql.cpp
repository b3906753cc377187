#include "tool/export_sql.h"

namespace tallybox::tool {

namespace {

// The text between two quote marks, each mark inside doubled: the one rule
// of standard SQL for string literals (') and identifiers (").
std::string quoted(std::string_view text, char mark) {
    std::string result(1, mark);
    for (char c : text) {
        if (c == mark) result += mark;
        result += c;
    }
    return result + mark;
}

// A value as a SQL string literal. Backslashes are plain characters in
// standard SQL; the text holds no line end or control character, which the
// code page shows as graphics.
std::string literal(std::string_view text) { return quoted(text, '\''); }

std::string row_text(const std::string& table, const std::vector<std::string>& values) {
    std::string text = "INSERT INTO " + table + " VALUES (";
    for (std::size_t j = 0; j < values.size(); ++j) text += (j ? ", " : "") + values[j];
    return text + ");\n";
}

}  // namespace

std::string table_name_for(const std::string& file_name) {
    std::string base = file_name.substr(file_name.find_last_of('/') + 1);
    return base.substr(0, base.rfind('.'));
}

std::string sql_identifier(std::string_view name) { return quoted(name, '"'); }

std::string_view sql_type(const Column& column) { return column.numeric ? "NUMERIC" : "TEXT"; }

SqlNames sql_names(const Table& table, const std::string& table_name, const std::vector<std::string>& taken_already,
                   std::size_t longest) {
    SqlNames names{shortened(table_name, longest), distinct_names(table.columns, taken_already, longest), {}};
    for (std::size_t j = 0; j < names.columns.size(); ++j)
        if (!names.columns[j].starts_with(table.columns[j].name))
            names.shortened.emplace_back(names.columns[j], table.columns[j].name);
    return names;
}

std::vector<std::pair<std::string, std::string>> metadata(const Table& table, const std::string& table_name,
                                                          const SqlNames& names) {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"title", table.title}, {"stored_name", table.stored_name}, {"table", table_name}};
    for (const auto& [column, whole] : names.shortened) rows.emplace_back("column:" + column, whole);
    return rows;
}

std::string metadata_table_sql() {
    return "CREATE TABLE IF NOT EXISTS " + sql_identifier(kMetadataTable) +
           " (\"table\" TEXT, \"key\" TEXT, \"value\" TEXT, PRIMARY KEY (\"table\", \"key\"))";
}

std::string sql_text(const Table& table, const std::string& table_name, SqlDialect dialect) {
    // The record number goes first and keeps its name: a field of that name
    // is the one renamed. The fields are numbered as in the other exports.
    const SqlNames names = sql_names(table, table_name, {std::string(kRecordColumn)}, kLongestIdentifier);
    const std::string name = sql_identifier(names.table);

    // psql takes the text in the client's encoding, which need not be the
    // UTF-8 it is in; sqlite3 knows no such setting.
    std::string text = dialect == SqlDialect::PostgreSQL ? "SET client_encoding = 'UTF8';\n" : "";
    // BIGINT, since a server's INTEGER may hold only 32 bits.
    text += "BEGIN;\nCREATE TABLE " + name + " (" + sql_identifier(kRecordColumn) + " BIGINT PRIMARY KEY";
    for (std::size_t j = 0; j < names.columns.size(); ++j)
        text += ", " + sql_identifier(names.columns[j]) + " " + std::string(sql_type(table.columns[j]));
    text += ");\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        std::vector<std::string> values{literal(std::to_string(i + 1))};
        for (const Cell& cell : table.rows[i]) values.push_back(cell.kind == ValueKind::Null ? "NULL" : literal(cell.text));
        text += row_text(name, values);
    }
    const std::string meta = sql_identifier(kMetadataTable);
    text += metadata_table_sql() + ";\n";
    for (const auto& [key, value] : metadata(table, table_name, names))
        text += row_text(meta, {literal(names.table), literal(key), literal(value)});
    return text + "COMMIT;\n";
}

}  // namespace tallybox::tool
