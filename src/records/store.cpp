/*
 * Converts between a record string, in which a separator follows each value, and the field-value
 * table, whose fields count from 1.
 */
#include "records/store.h"

namespace tallybox {

char Store::field_type(int j) const {
    if (j < 0 || j >= static_cast<int>(field_definitions.size())) return '\0';
    const std::string& definition = field_definitions[static_cast<std::size_t>(j)];
    return definition.empty() ? '\0' : definition.back();
}

void split_fields(Store& store, std::string_view record, int k) {
    std::string_view rest = record;
    for (int j = 1; j <= k; ++j) {
        std::size_t p = rest.find(kFieldSeparator);
        if (p == std::string_view::npos) {
            store.field_values[static_cast<std::size_t>(j)] = std::string(rest);
            // Leaves the remaining fields up to k empty instead of holding an earlier record's
            // values.
            rest = {};
            continue;
        }
        store.field_values[static_cast<std::size_t>(j)] = std::string(rest.substr(0, p));
        rest.remove_prefix(p + 1);
    }
}

bool append_value(std::string& record, std::string_view value) {
    // The 1 reserves room for the separator; a value that does not fit leaves record unchanged.
    if (record.size() + value.size() > kMaxRecordLength - 1) return false;
    record += value;
    record += kFieldSeparator;
    return true;
}

bool build_record(const Store& store, int n, std::string& record) {
    // Built aside, so record keeps its old text when a value does not fit.
    std::string built;
    for (int j = 1; j <= n; ++j)
        if (!append_value(built, store.field_values[static_cast<std::size_t>(j)])) return false;
    record = std::move(built);
    return true;
}

// Tests the first character only: in ASCII the range holds comma, minus, point, slash and the
// digits, so "-5" passes and "+5" does not.
bool numeric_entry(std::string_view value) { return !value.empty() && value.front() >= ',' && value.front() <= '9'; }

}  // namespace tallybox
