#include "tool/table.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <set>

#include "platform/cp437.h"
#include "records/record_walk.h"

namespace tallybox::tool {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "-?(0|[1-9][0-9]*)(.[0-9]+)?": a JSON number without an exponent, which
// every database reads as the same decimal.
bool decimal_syntax(std::string_view t) {
    std::size_t pos = t.starts_with('-') ? 1 : 0;
    std::size_t whole = pos;
    while (pos < t.size() && digit(t[pos])) ++pos;
    if (pos == whole || (t[whole] == '0' && pos - whole > 1)) return false;
    if (pos == t.size()) return true;
    if (t[pos] != '.' || pos + 1 == t.size()) return false;
    for (++pos; pos < t.size(); ++pos)
        if (!digit(t[pos])) return false;
    return true;
}

// The shortest text that reads back as the double, as JSON writers give it.
std::string shortest_text(double value) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return ec == std::errc{} ? std::string(digits, end) : std::string();
}

// A REAL value as SQLite itself turns it into text.
std::string sqlite_text(double value) {
    std::unique_ptr<char, decltype(&sqlite3_free)> text(sqlite3_mprintf("%!.15g", value), &sqlite3_free);
    return text ? std::string(text.get()) : std::string();
}

std::string upper(std::string_view text) {
    std::string u(text);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

NumberKind number_kind(std::string_view value) {
    if (!decimal_syntax(value)) return NumberKind::Text;
    double number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || ptr != value.data() + value.size() || shortest_text(number) != value)
        return NumberKind::Text;
    if (value.find('.') != std::string_view::npos)
        return sqlite_text(number) == value ? NumberKind::Decimal : NumberKind::Text;
    // A whole number read as one ("-0" is no whole number's text).
    long long whole = 0;
    std::from_chars(value.data(), value.data() + value.size(), whole);
    return std::to_string(whole) == value ? NumberKind::Integer : NumberKind::Text;
}

Table table_of(Store store, std::string_view stored_name) {
    Table table;
    table.title = cp437::to_utf8(store.file_title);
    table.stored_name = cp437::to_utf8(stored_name);
    const auto width = static_cast<std::size_t>(store.field_name_width);
    for (int j = 1; j <= store.field_count; ++j) {
        std::string name = store.field_definitions[static_cast<std::size_t>(j)].substr(0, width);
        name.erase(name.find_last_not_of(' ') + 1);
        table.columns.push_back({cp437::to_utf8(name), store.numeric(j) ? NumberKind::Integer : NumberKind::Text});
    }
    for ([[maybe_unused]] int i : RecordWalk(store, all_records(store))) {
        std::vector<Cell> row;
        for (int j = 1; j <= store.field_count; ++j) {
            const std::string& value = store.field_values[static_cast<std::size_t>(j)];
            Column& column = table.columns[static_cast<std::size_t>(j - 1)];
            Cell cell{cp437::to_utf8(value), store.numeric(j) ? number_kind(value) : NumberKind::Text};
            // Integer, then Decimal once a value has a point, Text once one is
            // no number.
            if (cell.kind == NumberKind::Text || column.kind == NumberKind::Text)
                column.kind = NumberKind::Text;
            else if (cell.kind == NumberKind::Decimal)
                column.kind = NumberKind::Decimal;
            row.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> distinct_names(const std::vector<Column>& columns,
                                        const std::vector<std::string>& taken_already) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& name : taken_already) taken.insert(upper(name));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        std::string base = columns[j].name.empty() ? "FIELD" + std::to_string(j + 1) : columns[j].name;
        std::string name = base;
        for (int n = 2; taken.contains(upper(name)); ++n) name = base + "_" + std::to_string(n);
        taken.insert(upper(name));
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace tallybox::tool
