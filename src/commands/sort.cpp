#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/field_number_list.h"
#include "commands/session.h"
#include "records/record_walk.h"
#include "console/number_reading.h"

namespace tallybox {

namespace {

// One key per record slot, as the records stood before the sort.
using KeyTable = std::array<std::string, kRecordLimit + 1>;

// Asks for the sort field until it names one of the fields, showing the
// field-number list before every question.
int ask_sort_field(Session& s) {
    for (;;) {
        show_field_number_list(s);
        const int f = s.keyboard().input_integer("Enter FIELD NUMBER to be SORTED");
        if (s.store.names_field(f)) return f;
        s.console.beep();
        s.screen().text("** Re-enter **");
    }
}

// The text after the last blank of value; the whole value when it holds no
// blank, and the empty text when it ends with one.
std::string_view last_word(std::string_view value) {
    const std::size_t p = value.rfind(' ');
    return p == std::string_view::npos ? value : value.substr(p + 1);
}

// Fills slots 1 to record count with field f of each record, or its last word.
void extract_keys(Store& store, int f, bool by_last_word, KeyTable& keys) {
    for (int i : RecordWalk(store, all_records(store), nullptr, f)) {
        std::string_view value = store.field_values[static_cast<std::size_t>(f)];
        keys[static_cast<std::size_t>(i)] = by_last_word ? last_word(value) : value;
    }
}

// The first record whose numeric key lies beyond the range of a double, or 0.
// Comparing such a key could not give an order, so the sort does not start.
int first_overflowing_key(const Store& store, const KeyTable& keys) {
    for (int i = 1; i <= store.record_count; ++i)
        if (scan_number(keys[static_cast<std::size_t>(i)]).overflow) return i;
    return 0;
}

// Shell sort with halving gaps. Only a greater key causes an exchange, and
// the walk back after an exchange stops at the first pair in order: that
// fixes the order in which records with equal keys come out. Text compares
// character by character as unsigned byte values (the standard char traits
// do exactly that), a shorter text before a longer one that begins with it.
// The exchanges are made in a table of slot numbers, and the records are
// put in the new order once at the end (a short key lives inside its
// string, which an exchange would copy). The result is that table: slot i
// of the new order holds the number of the slot its record comes from. It
// is empty when no record moves, which is no change.
template <class SortKey>
std::vector<std::size_t> sorted_order(const Store& store, const std::vector<SortKey>& keys) {
    const auto n = static_cast<std::size_t>(store.record_count);
    std::vector<std::size_t> slot(n + 1);
    std::iota(slot.begin(), slot.end(), 0);
    bool moved = false;
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t j = 1; j + gap <= n; ++j) {
            // The walk back goes on while a slot a gap lower is left.
            for (std::size_t i = j;; i -= gap) {
                std::size_t& lower = slot[i];
                std::size_t& upper = slot[i + gap];
                if (!(keys[lower] > keys[upper])) break;
                std::swap(lower, upper);
                moved = true;
                if (i <= gap) break;
            }
        }
    }
    if (!moved) slot.clear();
    return slot;
}

// The value of each numeric key, read once: a key's reading depends on its
// text alone, so the comparisons give what reading it afresh each time would.
std::vector<double> key_values(const Store& store, const KeyTable& keys) {
    std::vector<double> values(static_cast<std::size_t>(store.record_count) + 1);
    for (std::size_t i = 1; i < values.size(); ++i) values[i] = number_reading(keys[i]);
    return values;
}

// The text keys as views into the table, slot 0 unused as there.
std::vector<std::string_view> key_texts(const Store& store, const KeyTable& keys) {
    return {keys.begin(), keys.begin() + store.record_count + 1};
}

}  // namespace

void sort_records(Session& s) {
    if (refuse_fieldless_file(s)) return;
    Store& store = s.store;
    Channel& screen = s.screen();
    const int f = ask_sort_field(s);
    const bool numeric = store.field_type(f) != 'A';
    // Only "N" exactly keeps the whole value of an alphanumeric field.
    const bool by_last_word =
        !numeric && s.keyboard().input_text("Do you want to SORT by LAST WORD in FIELD (Y/N)") != "N";

    screen.text("EXTRACTING KEY FIELD");
    KeyTable keys;
    extract_keys(store, f, by_last_word, keys);
    if (numeric) {
        if (const int bad = first_overflowing_key(store, keys)) {
            s.console.beep();
            screen.text("Overflow IN RECORD", Sep::Join);
            screen.number(static_cast<std::int16_t>(bad));
            return;
        }
    }
    screen.text("START OF SORT");
    const std::vector<std::size_t> order =
        numeric ? sorted_order(store, key_values(store, keys)) : sorted_order(store, key_texts(store, keys));
    if (!order.empty()) store.reorder_records(order, f, by_last_word);
    screen.text("END OF SORT");
}

}  // namespace tallybox
