#pragma once
// A data file seen as a table, for the exports: one column per field,
// named as the field without its padding, one row per record, every text
// in UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace tallybox::tool {

struct Cell {
    std::string text;
    // The value when the cell belongs to a numeric field and reads as a
    // number.
    std::optional<double> number;
};

struct Column {
    std::string name;
    bool numeric_field = false;
    // A numeric field every value of which reads as a number.
    bool all_numbers = false;
};

struct Table {
    std::string title;
    std::string stored_name;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

// The records of the store, in record order.
Table table_of(Store store, std::string_view stored_name);

// The value of a number written as a spreadsheet or database would take
// it: blanks around it, a sign, digits with at most one point, an
// exponent. Anything else (blanks inside, "&H" forms, type suffixes) is
// text, even where the program's number reading would make a number of it.
std::optional<double> plain_number(std::string_view value);

// The column names made usable as keys: an empty name becomes FIELDn, and
// a name met before (letter case aside) gets "_2", "_3", ... appended.
std::vector<std::string> distinct_names(const std::vector<Column>& columns);

}  // namespace tallybox::tool
