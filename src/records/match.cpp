/*
 * Tests a record cheapest step first; a failing record may leave the field-value table partly
 * overwritten.
 */
#include "records/match.h"

namespace tallybox {

bool occurs(std::string_view text, std::string_view other) {
    return !other.empty() && other.find(text) != std::string_view::npos;
}

bool passes(Store& store, const Match& match, std::string_view record) {
    const int field = match.compare_field;
    if (!store.names_field(field) || !occurs(match.search_text, record)) return false;
    split_fields(store, record, field);
    // The first hit may lie in another field.
    if (!occurs(match.search_text, store.field_values[static_cast<std::size_t>(field)])) return false;
    // Values past the compare field still belong to an earlier record until this split.
    if (field < store.field_count) split_fields(store, record, store.field_count);
    return true;
}

}  // namespace tallybox
