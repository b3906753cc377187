/*
 * Steps through a range of records, splitting each one reached into the store's shared field-value
 * table, so the values there belong to the latest step.
 */
#include "records/record_walk.h"

#include <algorithm>

namespace tallybox {

// The upper bound is fixed here, so records appended during the walk are not reached.
RecordWalk::RecordWalk(Store& store, RecordRange range, const Match* match, std::optional<int> fields)
    : store_(store),
      first_(std::max(range.lower_bound, 1)),
      last_(std::min(range.upper_bound, store.record_count)),
      match_(match),
      fields_(fields.value_or(store.field_count)) {}

RecordWalk::Iterator::Iterator(const RecordWalk& walk, int from) : walk_(&walk), record_(from) { reach(); }

RecordWalk::Iterator& RecordWalk::Iterator::operator++() {
    ++record_;
    reach();
    return *this;
}

// When nothing more passes, record_ ends above last_, which equals the end sentinel.
void RecordWalk::Iterator::reach() {
    Store& store = walk_->store_;
    for (; record_ <= walk_->last_; ++record_) {
        const std::string& record = store.records[static_cast<std::size_t>(record_)];
        if (!walk_->match_) {
            split_fields(store, record, walk_->fields_);
            return;
        }
        // A match splits all fields itself, so fields_ is not consulted.
        if (passes(store, *walk_->match_, record)) return;
    }
}

}  // namespace tallybox
