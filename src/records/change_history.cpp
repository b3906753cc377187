/*
 * Keeps undo and redo in one vector split by cursor_; stepping only moves the cursor, and the
 * caller applies the entry.
 */
#include "records/change_history.h"

namespace tallybox {

void ChangeHistory::enter(RecordChange change) {
    if (open_ && cursor_ == entries_.size() && fold(entries_.back(), change)) return;
    // With three entries and the cursor at 1, the last two go before the new one is added.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(cursor_), entries_.end());
    entries_.push_back(std::move(change));
    cursor_ = entries_.size();
    open_ = true;
}

RecordChange* ChangeHistory::step_back() {
    if (cursor_ == 0) return nullptr;
    return &entries_[--cursor_];
}

RecordChange* ChangeHistory::step_forward() {
    if (cursor_ == entries_.size()) return nullptr;
    return &entries_[cursor_++];
}

std::size_t ChangeHistory::bytes_held() const {
    std::size_t n = sizeof *this + entries_.capacity() * sizeof(RecordChange);
    for (const RecordChange& entry : entries_) n += tallybox::bytes_held(entry);
    return n;
}

}  // namespace tallybox
