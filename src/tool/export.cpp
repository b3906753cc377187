/*
 * Turns a data file into one of five output formats. run_export settles the command's words first,
 * then reads and judges the file, builds a Table from its store and hands that to the writer for
 * the format. CSV, TSV and JSON are built here, each as one whole string, while sql_text and
 * export_sqlite handle the two database forms. The sqlite format goes to the path given with -o
 * and the others to io.out, so a fault in the words or the data file comes before any exported
 * text.
 */
#include "tool/export.h"

#include <cstdio>

#include "platform/file_names.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "tool/arguments.h"
#include "tool/check.h"
#include "tool/csv.h"
#include "tool/export_sql.h"
#include "tool/export_sqlite.h"

namespace tallybox::tool {

const char kExportHelp[] =
    "Usage: tbxtool export FILE [--format csv|tsv|json|sql]\n"
    "       tbxtool export FILE --format sql --dialect postgresql\n"
    "       tbxtool export FILE --format sqlite -o OUT.db [--force]\n"
    "Writes the records of the data file FILE to standard output as CSV (the\n"
    "default), TSV, JSON or SQL (for psql or sqlite3), or into the new SQLite\n"
    "database OUT.db, which replaces an existing file only with --force. Text is\n"
    "converted to UTF-8. Problems check would report are said first: a warning\n"
    "and the file is exported as the program loads it, anything worse and\n"
    "nothing is exported.\n"
    "SQL: names longer than 63 bytes are shortened to distinct ones, their whole\n"
    "names kept in tallybox_metadata. --dialect postgresql writes SQL for psql\n"
    "alone, which sets the client encoding to UTF-8 first, as a database of\n"
    "another encoding needs; the default, portable, loads into psql and sqlite3.\n"
    "Numbers: a numeric (N) field whose every value is a plain decimal or blank\n"
    "is exported as numbers: JSON numbers written with their own digits (25.50\n"
    "stays 25.50), NUMERIC columns in SQL and SQLite, and null for a value that\n"
    "is empty or blanks only. A plain decimal is an optional minus, digits with\n"
    "no leading zero before more digits, and optionally a point and more digits:\n"
    "25.50, -3.75, 0.5, 100. A single other value (04101, 1E3, +5, \" 7\") keeps\n"
    "the whole field as text, as every alphanumeric field is.\n";

namespace {

// One line per row: the header row of names, then the records.
template <class Field>
std::string rows_text(const Table& table, char separator, std::string_view line_end, Field field) {
    std::string text;
    // count is the number of cells and cell(j) gives the text of cell j, so the header and the
    // records share one loop. The separator goes before each cell but the first: three cells get
    // two separators.
    auto add_row = [&](auto count, auto cell) {
        for (std::size_t j = 0; j < count; ++j) {
            if (j > 0) text += separator;
            text += field(cell(j));
        }
        text += line_end;
    };
    // The lambdas spell out a reference as their return type, since a deduced one would copy each
    // string.
    add_row(table.columns.size(), [&](std::size_t j) -> const std::string& { return table.columns[j].name; });
    for (const auto& row : table.rows)
        add_row(row.size(), [&](std::size_t j) -> const std::string& { return row[j].text; });
    return text;
}

// Bytes from 0x80 up pass through unchanged, which keeps UTF-8 sequences whole. Without the cast
// to unsigned char they would be negative where char is signed, and so be escaped as control
// characters.
std::string json_string(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            s += escaped;
        } else {
            s += c;
        }
    }
    return s + "\"";
}

}  // namespace

// CSV and TSV write the column names as they stand, repeated ones included, and the text of each
// cell whatever its kind. Only json_text looks at the kind.
std::string csv_text(const Table& table) { return rows_text(table, ',', "\r\n", csv_field); }

// Values never hold a tab or a line end: bytes below 32 become the code
// page's graphic characters on the way to UTF-8.
std::string tsv_text(const Table& table) {
    return rows_text(table, '\t', "\n", [](const std::string& text) { return text; });
}

std::string json_text(const Table& table) {
    // The keys are made distinct, since many JSON readers keep just one of two members with the
    // same name. Cells are fetched by the key's index, so a row needs at least as many cells as
    // there are keys.
    const std::vector<std::string> keys = distinct_names(table.columns);
    std::string text = "[";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        // The comma goes before each record but the first, because JSON allows none after the
        // last. With no records the result is "[]" and a line end.
        text += i == 0 ? "\n  {" : ",\n  {";
        for (std::size_t j = 0; j < keys.size(); ++j) {
            const Cell& cell = table.rows[i][j];
            text += (j == 0 ? "" : ", ") + json_string(keys[j]) + ": ";
            // The text of a Number cell goes in bare and is not checked again, so it must already
            // be a valid JSON number: 25.50 is written as 25.50, without quotes.
            text += cell.kind == ValueKind::Number ? cell.text : cell.kind == ValueKind::Null ? "null" : json_string(cell.text);
        }
        text += "}";
    }
    return text + (table.rows.empty() ? "]\n" : "\n]\n");
}

namespace {

// The output format asked for, after the words are found sound.
std::string format_of(const Arguments& args) {
    const std::string format = args.value("--format").value_or("csv");
    if (args.files.size() != 1) throw usage_fault("export", "name exactly one data file");
    if (format != "csv" && format != "tsv" && format != "json" && format != "sql" && format != "sqlite")
        throw usage_fault("export", "unknown format " + format);
    // One comparison catches both mismatches, sqlite without -o and -o with another format. Past
    // it, -o has a value exactly when the format is sqlite.
    if ((format == "sqlite") != args.value("-o").has_value())
        throw usage_fault("export", format == "sqlite" ? "the sqlite format needs -o OUT.db" : "-o is for the sqlite format only");
    if (format != "sql" && args.value("--dialect")) throw usage_fault("export", "--dialect is for the sql format only");
    return format;
}

// Called for every format. format_of must run first: it refuses --dialect for formats other than
// sql, which therefore get Portable here.
SqlDialect dialect_of(const Arguments& args) {
    const std::string dialect = args.value("--dialect").value_or("portable");
    if (dialect == "portable") return SqlDialect::Portable;
    if (dialect == "postgresql") return SqlDialect::PostgreSQL;
    throw usage_fault("export", "unknown dialect " + dialect + " (portable or postgresql)");
}

}  // namespace

int run_export(const Words& words, Context& io) {
    const Arguments args = parse_arguments("export", words, {"--format", "--dialect", "-o"}, {"--force", "--help"});
    // Tested before format_of, so that --help works without a file name.
    if (args.has("--help")) {
        io.out << kExportHelp;
        return kDone;
    }
    // The format and the dialect are settled before the file is read, so wrong words are reported
    // without opening it.
    const std::string format = format_of(args);
    const SqlDialect dialect = dialect_of(args);
    const std::string& name = args.files.front();
    DataFileReading reading = judged_data_file(io, name, read_input(io, name), "export", "nothing exported");
    // reading.store is given up here and must not be used afterwards; stored_name is a separate
    // member and is not moved.
    Table table = table_of(std::move(reading.store), reading.stored_name);

    // The table is named after the file, whose name is the locale's: the
    // database takes UTF-8.
    const std::string table_name = table_name_for(FileNameCodec::of_locale().utf8_of(name));
    // The value of -o is taken without a test, since format_of lets sqlite through only when it is
    // given.
    if (format == "sqlite") export_sqlite(table, table_name, *args.value("-o"), args.has("--force"), io);
    else if (format == "sql") io.out << sql_text(table, table_name, dialect);
    else io.out << (format == "csv" ? csv_text(table) : format == "tsv" ? tsv_text(table) : json_text(table));
    return kDone;
}

}  // namespace tallybox::tool
