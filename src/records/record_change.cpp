#include "records/record_change.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "records/store.h"

namespace tallybox {

namespace {

using Records = decltype(Store::records);

Records::iterator slot(Store& store, int n) { return std::next(store.records.begin(), n); }

// Takes count records out of the table from slot first on. The records
// after them move down, keeping their order, and every slot above the new
// last record is emptied so that none holds a stale record string.
std::vector<std::string> take_out(Store& store, int first, int count) {
    std::vector<std::string> taken(std::make_move_iterator(slot(store, first)),
                                   std::make_move_iterator(slot(store, first + count)));
    const auto new_end = std::move(slot(store, first + count), slot(store, store.record_count + 1), slot(store, first));
    std::fill(new_end, store.records.end(), std::string());
    store.record_count -= count;
    return taken;
}

// Puts records into the table from slot first on, the records from there
// on moving up to make room.
void put_in(Store& store, int first, std::vector<std::string>& records) {
    const int count = static_cast<int>(records.size());
    std::move_backward(slot(store, first), slot(store, store.record_count + 1),
                       slot(store, store.record_count + 1 + count));
    std::move(records.begin(), records.end(), slot(store, first));
    store.record_count += count;
    // Emptied, so that it holds nothing while the records stand in the table.
    records = {};
}

void swap_text(Store& store, RecordEdit& edit) {
    std::string& record = store.records[edit.slot];
    std::string now = record.substr(edit.at, edit.length);
    record.replace(edit.at, edit.length, edit.other);
    edit.length = static_cast<std::uint8_t>(edit.other.size());
    edit.other = std::move(now);
}

// Puts the records of slots 1 to record count in the order of a SORT,
// whose slot i took the record of slot from[i - 1]: gathering makes that
// order, and scattering sends each record back to the slot it came from.
void arrange(Store& store, const std::vector<std::uint16_t>& from, bool gather) {
    const auto n = static_cast<std::size_t>(store.record_count);
    std::vector<std::string> arranged(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t other = from[i - 1];
        if (gather)
            arranged[i] = std::move(store.records[other]);
        else
            arranged[other] = std::move(store.records[i]);
    }
    std::move(std::next(arranged.begin()), arranged.end(), slot(store, 1));
}

void redo_change(Store& store, Addition& a) { put_in(store, a.first, a.out); }
void undo_change(Store& store, Addition& a) { a.out = take_out(store, a.first, a.count); }
void redo_change(Store& store, Deletion& d) { d.out = take_out(store, d.first, d.count); }
void undo_change(Store& store, Deletion& d) { put_in(store, d.first, d.out); }

// The edits of one CHANGE touch a record each, yet they are taken back in
// the reverse order all the same, as a record edited twice would need.
void redo_change(Store& store, Editing& e) {
    for (RecordEdit& edit : e.edits) swap_text(store, edit);
}
void undo_change(Store& store, Editing& e) {
    for (auto edit = e.edits.rbegin(); edit != e.edits.rend(); ++edit) swap_text(store, *edit);
}

void redo_change(Store& store, Sorting& s) { arrange(store, s.from, true); }
void undo_change(Store& store, Sorting& s) { arrange(store, s.from, false); }

void redo_change(Store& store, Duplication& d) {
    std::fill(slot(store, d.first), slot(store, d.first + d.count), store.records[d.source]);
    store.record_count += d.count;
}
void undo_change(Store& store, Duplication& d) { take_out(store, d.first, d.count); }

ChangeSummary summary_of(const Addition& a) { return {ChangeSummary::Kind::Addition, a.count}; }
ChangeSummary summary_of(const Editing& e) { return {ChangeSummary::Kind::Editing, static_cast<int>(e.edits.size())}; }
ChangeSummary summary_of(const Deletion& d) { return {ChangeSummary::Kind::Deletion, d.count}; }
ChangeSummary summary_of(const Sorting& s) {
    return {ChangeSummary::Kind::Sorting, static_cast<int>(s.from.size()), s.field, s.by_last_word};
}
ChangeSummary summary_of(const Duplication& d) { return {ChangeSummary::Kind::Duplication, d.count}; }

// ADD stores its records one at a time, and CHANGE its records one at a
// time; the other commands make their change at once.
bool fold_into(Addition& a, Addition& more) {
    a.count = static_cast<std::uint16_t>(a.count + more.count);
    return true;
}
bool fold_into(Editing& e, Editing& more) {
    std::move(more.edits.begin(), more.edits.end(), std::back_inserter(e.edits));
    return true;
}
template <class A, class B>
bool fold_into(A&, B&) {
    return false;
}

// A string's characters live outside it unless it is short enough to hold
// them itself.
std::size_t heap_bytes(const std::string& text) {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto self = reinterpret_cast<std::uintptr_t>(&text);
    return at >= self && at < self + sizeof text ? 0 : text.capacity() + 1;
}
std::size_t heap_bytes(const std::vector<std::string>& texts) {
    std::size_t n = texts.capacity() * sizeof(std::string);
    for (const std::string& text : texts) n += heap_bytes(text);
    return n;
}

std::size_t held_by(const SlotRun& r) { return heap_bytes(r.out); }
std::size_t held_by(const Editing& e) {
    std::size_t n = e.edits.capacity() * sizeof(RecordEdit);
    for (const RecordEdit& edit : e.edits) n += heap_bytes(edit.other);
    return n;
}
std::size_t held_by(const Sorting& s) { return s.from.capacity() * sizeof(std::uint16_t); }
std::size_t held_by(const Duplication&) { return 0; }

}  // namespace

void redo(Store& store, RecordChange& change) {
    std::visit([&](auto& c) { redo_change(store, c); }, change);
}

void undo(Store& store, RecordChange& change) {
    std::visit([&](auto& c) { undo_change(store, c); }, change);
}

ChangeSummary summary(const RecordChange& change) {
    return std::visit([](const auto& c) { return summary_of(c); }, change);
}

bool fold(RecordChange& change, RecordChange& more) {
    return std::visit([](auto& c, auto& m) { return fold_into(c, m); }, change, more);
}

std::size_t bytes_held(const RecordChange& change) {
    return std::visit([](const auto& c) { return held_by(c); }, change);
}

}  // namespace tallybox
