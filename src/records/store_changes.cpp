// The store's changes to its record table. Each is built as it would stand
// taken back, and then made by the same step that REDO takes, so that a
// change and its putting back can never differ.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "records/store.h"

namespace tallybox {

namespace {

std::uint16_t slot_number(int n) { return static_cast<std::uint16_t>(n); }

void make(Store& store, RecordChange change) {
    redo(store, change);
    store.history.enter(std::move(change));
    store.mark_changed();
}

// Only the part between the text that the two have in common at the start
// and at the end is kept.
RecordEdit edit_of(int n, std::string_view before, std::string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + shorter, after.begin()).first - before.begin());
    const std::size_t same_end = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rbegin() + (shorter - at), after.rbegin()).first - before.rbegin());
    return {slot_number(n), static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(before.size() - at - same_end),
            std::string(after.substr(at, after.size() - at - same_end))};
}

// UNDO and REDO alike: the entry the history stepped to, if any, taken
// back or put back, which is a change like any other.
std::optional<ChangeSummary> step(Store& store, RecordChange* entry, void (*apply)(Store&, RecordChange&)) {
    if (!entry) return std::nullopt;
    apply(store, *entry);
    store.mark_changed();
    return summary(*entry);
}

}  // namespace

void Store::append_record(std::string record) {
    Addition addition;
    addition.first = slot_number(record_count + 1);
    addition.count = 1;
    addition.out.push_back(std::move(record));
    make(*this, std::move(addition));
}

void Store::replace_record(int n, std::string_view edited) {
    const std::string& record = records[static_cast<std::size_t>(n)];
    if (record == edited) return;
    make(*this, Editing{{edit_of(n, record, edited)}});
}

void Store::remove_records(int first, int last) {
    Deletion deletion;
    deletion.first = slot_number(first);
    deletion.count = slot_number(last - first + 1);
    make(*this, std::move(deletion));
}

void Store::reorder_records(const std::vector<std::size_t>& from, int f, bool by_last_word) {
    Sorting sorting{{}, static_cast<std::uint8_t>(f), by_last_word};
    sorting.from.reserve(static_cast<std::size_t>(record_count));
    for (int i = 1; i <= record_count; ++i)
        sorting.from.push_back(slot_number(static_cast<int>(from[static_cast<std::size_t>(i)])));
    make(*this, std::move(sorting));
}

void Store::copy_record(int n, int copies) {
    make(*this, Duplication{slot_number(n), slot_number(record_count + 1), slot_number(copies)});
}

std::optional<ChangeSummary> Store::undo() { return step(*this, history.step_back(), tallybox::undo); }

std::optional<ChangeSummary> Store::redo() { return step(*this, history.step_forward(), tallybox::redo); }

}  // namespace tallybox
