#pragma once
// A data file seen as a table, for the exports: one column per field,
// named as the field without its padding, one row per record, every text
// in UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace tallybox::tool {

// How a value goes out in the exports that know types (JSON, SQL, SQLite);
// CSV and TSV write every value's text.
enum class ValueKind {
    Text,
    // A plain decimal of a numeric column, written with its own digits.
    Number,
    // An empty value, or one of blanks only, of a numeric column.
    Null,
};

struct Cell {
    std::string text;
    ValueKind kind = ValueKind::Text;
};

struct Column {
    std::string name;
    // A numeric field whose every value is a plain decimal or blank: its
    // values go out as numbers. Any other value keeps the whole column
    // text, so that "04101" keeps its zero.
    bool numeric = false;
};

struct Table {
    std::string title;
    std::string stored_name;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

// The records of the store, in record order.
Table table_of(Store store, std::string_view stored_name);

// "-?(0|[1-9][0-9]*)(.[0-9]+)?": an optional minus, digits without a
// leading zero before more digits, optionally a point and more digits. It
// is a JSON number as it stands and a decimal every SQL database reads
// exactly; "04101", ".5", "5.", "+5", " 7" and "1E3" are not.
bool plain_decimal(std::string_view value);

// The column names made usable as keys: an empty name becomes FIELDn (n
// its column's place among the columns given), and a name met before
// (letter case aside), or among the names taken already, gets "_2", "_3",
// ... appended. With a longest length, a name is shortened so that, with
// its number, it holds at most that many bytes, and names which differ
// only past it stay apart.
std::vector<std::string> distinct_names(const std::vector<Column>& columns,
                                        const std::vector<std::string>& taken_already = {},
                                        std::size_t longest = std::string::npos);

// The name cut to at most longest bytes, where a UTF-8 character begins.
std::string shortened(std::string_view name, std::size_t longest);

}  // namespace tallybox::tool
