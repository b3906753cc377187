#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "commands/record_selection.h"
#include "commands/session.h"

namespace tallybox {

namespace {

// Takes the records of the range out of the record table.
void remove_range(Store& store, RecordRange range) {
    const auto first = std::next(store.records.begin(), range.lower_bound);
    const auto past = std::next(store.records.begin(), range.upper_bound + 1);
    const auto end = std::next(store.records.begin(), store.record_count + 1);
    // The records after the range keep their order, and every slot above the
    // new last record is emptied so that none holds a stale record string.
    const auto new_end = std::move(past, end, first);
    std::fill(new_end, store.records.end(), std::string());
    store.record_count -= range.upper_bound - range.lower_bound + 1;
    store.mark_changed();
}

}  // namespace

void delete_records(Session& s) {
    if (const std::optional<RecordRange> range = select_records(s)) remove_range(s.store, *range);
}

}  // namespace tallybox
