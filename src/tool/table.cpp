#include "tool/table.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "console/number_reading.h"
#include "platform/cp437.h"

namespace tallybox::tool {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Passes the digits at text[pos]; how many there were.
std::size_t digits_at(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    while (pos < text.size() && digit(text[pos])) ++pos;
    return pos - start;
}

bool plain_number_text(std::string_view t) {
    std::size_t pos = 0;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
    std::size_t whole = digits_at(t, pos);
    std::size_t fraction = 0;
    if (pos < t.size() && t[pos] == '.') fraction = digits_at(t, ++pos);
    if (whole + fraction == 0) return false;
    if (pos < t.size() && (t[pos] == 'E' || t[pos] == 'e')) {
        ++pos;
        if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
        if (digits_at(t, pos) == 0) return false;
    }
    return pos == t.size();
}

std::string upper(std::string_view text) {
    std::string u(text);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

std::optional<double> plain_number(std::string_view value) {
    std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view t = value.substr(first, value.find_last_not_of(' ') + 1 - first);
    if (!plain_number_text(t)) return std::nullopt;
    NumberScan scan = scan_number(t);
    if (scan.overflow) return std::nullopt;
    return scan.value;
}

Table table_of(Store store, std::string_view stored_name) {
    Table table;
    table.title = cp437::to_utf8(store.file_title);
    table.stored_name = cp437::to_utf8(stored_name);
    const auto width = static_cast<std::size_t>(store.field_name_width);
    for (int j = 1; j <= store.field_count; ++j) {
        std::string name = store.field_definitions[static_cast<std::size_t>(j)].substr(0, width);
        name.erase(name.find_last_not_of(' ') + 1);
        table.columns.push_back({cp437::to_utf8(name), store.numeric(j), store.numeric(j)});
    }
    for (int i = 1; i <= store.record_count; ++i) {
        split_fields(store, store.records[static_cast<std::size_t>(i)], store.field_count);
        std::vector<Cell> row;
        for (int j = 1; j <= store.field_count; ++j) {
            const std::string& value = store.field_values[static_cast<std::size_t>(j)];
            Column& column = table.columns[static_cast<std::size_t>(j - 1)];
            Cell cell{cp437::to_utf8(value), column.numeric_field ? plain_number(value) : std::nullopt};
            column.all_numbers = column.all_numbers && cell.number.has_value();
            row.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> distinct_names(const std::vector<Column>& columns) {
    std::vector<std::string> names;
    std::set<std::string> taken;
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
