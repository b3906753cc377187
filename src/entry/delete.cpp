#include "entry/delete.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "records/record_selection.h"
#include "session.h"

namespace tallybox {

void delete_records(Session& s) {
    if (!select_records(s)) return;
    Store& store = s.store;
    const auto first = std::next(store.records.begin(), s.lower_bound);
    const auto past = std::next(store.records.begin(), s.upper_bound + 1);
    const auto end = std::next(store.records.begin(), store.record_count + 1);
    // The records after the range keep their order, and every slot above the
    // new last record is emptied so that none holds a stale record string.
    const auto new_end = std::move(past, end, first);
    std::fill(new_end, store.records.end(), std::string());
    store.record_count -= s.upper_bound - s.lower_bound + 1;
    store.mark_changed();
}

}  // namespace tallybox
