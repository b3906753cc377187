#pragma once
// A data file seen as a table, for the exports: one column per field,
// named as the field without its padding, one row per record, every text
// in UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace tallybox::tool {

// How a value goes out: as text, or as a number, only where the number
// written reads back as the very text the field holds ("42", "-0.25";
// never "04101", "1.0", " 7" or "1E3").
enum class NumberKind { Text, Integer, Decimal };

struct Cell {
    std::string text;
    // Text for every value of an alphanumeric field.
    NumberKind kind = NumberKind::Text;
};

struct Column {
    std::string name;
    // Integer when every value of a numeric field is a whole number that
    // keeps its text, Decimal when every one is a number that does and
    // some have a point, Text otherwise.
    NumberKind kind = NumberKind::Text;
};

struct Table {
    std::string title;
    std::string stored_name;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

// The records of the store, in record order.
Table table_of(Store store, std::string_view stored_name);

// What a value is as a number: Integer or Decimal where it is written as
// a JSON number without exponent and a double (as JSON readers hold it)
// and SQLite write it back the same; Text for all else, even where the
// program's number reading would make a number of it.
NumberKind number_kind(std::string_view value);

// The column names made usable as keys: an empty name becomes FIELDn (n
// its column's place among the columns given), and a name met before
// (letter case aside), or among the names taken already, gets "_2", "_3",
// ... appended.
std::vector<std::string> distinct_names(const std::vector<Column>& columns,
                                        const std::vector<std::string>& taken_already = {});

}  // namespace tallybox::tool
