/*
 * Reads a store into rows of UTF-8 text and settles for each column whether its values may go out
 * as numbers. table_of needs two passes, since one late value can turn a whole column back to
 * text. Making the column names usable as keys is a separate step, in which shortened keeps them
 * within a byte limit.
 */
#include "tool/table.h"

#include <cctype>
#include <set>

#include "platform/cp437.h"
#include "records/record_walk.h"

namespace tallybox::tool {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// ADD keeps an entry left empty as one blank.
bool blank(std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; }

std::string upper(std::string_view text) {
    std::string u(text);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

bool plain_decimal(std::string_view t) {
    std::size_t pos = t.starts_with('-') ? 1 : 0;
    const std::size_t whole = pos;
    while (pos < t.size() && digit(t[pos])) ++pos;
    // Refuses a value without a leading digit, such as "-", and a zero with digits after it: "007"
    // stops here, "-0.5" goes on.
    if (pos == whole || (t[whole] == '0' && pos - whole > 1)) return false;
    if (pos == t.size()) return true;
    if (t[pos] != '.' || pos + 1 == t.size()) return false;
    for (++pos; pos < t.size(); ++pos)
        if (!digit(t[pos])) return false;
    return true;
}

Table table_of(Store store, std::string_view stored_name) {
    Table table;
    table.title = cp437::to_utf8(store.file_title);
    table.stored_name = cp437::to_utf8(stored_name);
    const auto width = static_cast<std::size_t>(store.field_name_width);
    for (int j = 1; j <= store.field_count; ++j) {
        std::string name = store.field_definitions[static_cast<std::size_t>(j)].substr(0, width);
        // For a name of blanks only, npos + 1 is 0, so all of it is erased and distinct_names can
        // number it.
        name.erase(name.find_last_not_of(' ') + 1);
        table.columns.push_back({cp437::to_utf8(name), store.numeric(j)});
    }
    // The walk is run for what it leaves in store: the current record's values in field_values,
    // counted from 1.
    for ([[maybe_unused]] int i : RecordWalk(store, all_records(store))) {
        std::vector<Cell> row;
        for (std::size_t j = 0; j < table.columns.size(); ++j) {
            const std::string& value = store.field_values[j + 1];
            Column& column = table.columns[j];
            // Once false it stays false: a single "12A" in the last record makes the earlier rows
            // text too.
            column.numeric = column.numeric && (blank(value) || plain_decimal(value));
            row.push_back({cp437::to_utf8(value)});
        }
        table.rows.push_back(std::move(row));
    }
    // Only once every value is seen is a column known to be numeric.
    for (auto& row : table.rows)
        for (std::size_t j = 0; j < row.size(); ++j)
            if (table.columns[j].numeric) row[j].kind = blank(row[j].text) ? ValueKind::Null : ValueKind::Number;
    return table;
}

std::string shortened(std::string_view name, std::size_t longest) {
    if (name.size() <= longest) return std::string(name);
    // name[end] is the first byte dropped; while it continues a character, the cut moves back, so
    // "aé" (3 bytes) cut to 2 gives "a".
    std::size_t end = longest;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

std::vector<std::string> distinct_names(const std::vector<Column>& columns,
                                        const std::vector<std::string>& taken_already, std::size_t longest) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& name : taken_already) taken.insert(upper(name));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        std::string base = columns[j].name.empty() ? "FIELD" + std::to_string(j + 1) : columns[j].name;
        std::string name = shortened(base, longest);
        for (int n = 2; taken.contains(upper(name)); ++n) {
            const std::string number = "_" + std::to_string(n);
            // Cut afresh from base, so numbers do not pile up: with a limit of 8, TELEPHONE1 and
            // TELEPHONE2 become TELEPHON and TELEPH_2.
            name = shortened(base, longest - number.size()) + number;  // npos less a few is still no limit
        }
        // Numbered names count as taken too: A, A, A_2 become A, A_2, A_2_2.
        taken.insert(upper(name));
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace tallybox::tool
