#pragma once
// Comma-separated values by RFC 4180: fields that hold a comma, a double
// quote or a line end stand between double quotes, with each double quote
// inside doubled. Read, the separator may be another character, such as
// the semicolon that spreadsheets write where the comma is the decimal
// point.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallybox::tool {

// The field as it stands in a CSV line.
std::string csv_field(std::string_view text);

struct CsvRow {
    int line = 0;  // where the row begins, counted from 1
    std::vector<std::string> fields;
};

struct CsvProblem {
    int line = 0;
    std::string message;
};

// The rows of a CSV text whose fields are separated by separator. Lines
// may end in CR LF or in LF alone; a UTF-8 byte order mark at the start is
// passed over; the line end after the last row is optional.
std::variant<std::vector<CsvRow>, CsvProblem> parse_csv(std::string_view text, char separator = ',');

// The separator of a CSV text, by its header line (outside double quotes):
// a comma where it holds one, else the first semicolon or tab, else a comma.
char header_separator(std::string_view text);

}  // namespace tallybox::tool
