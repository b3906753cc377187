#include "sortlabel/labels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "records/record_selection.h"
#include "records/scan_engine.h"
#include "records/search_step.h"
#include "session.h"

namespace tallybox {

namespace {

constexpr int kLabelLines = 21;
constexpr int kMostAcross = 3;
constexpr int kLabelWidth = 28;

// The lines of one label: line k holds the value of field k + 1.
using Label = std::array<std::string, kLabelLines>;
using LabelRow = std::array<Label, kMostAcross>;

// The lines per label, asked again without a message while above what a
// label holds. Zero or less gives labels without lines.
int ask_line_count(Session& s, std::string_view prompt) {
    for (;;) {
        const int n = s.keyboard().input_integer(prompt);
        if (n <= kLabelLines) return n;
    }
}

// The labels side by side, asked again without a message until 1, 2 or 3.
int ask_labels_across(Session& s) {
    for (;;) {
        const int across = s.keyboard().input_integer("HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING");
        if (across >= 1 && across <= kMostAcross) return across;
    }
}

// Only "P" or "S" exactly answers; anything else asks again without a message.
Output ask_output(Session& s) {
    for (;;) {
        const std::string answer = s.keyboard().input_text("DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN");
        if (answer == "P") return Output::Printer;
        if (answer == "S") return Output::Screen;
    }
}

// Lines 0 to n - 1 of label from the fields of the record already split into
// all its fields; a line beyond the last field is empty.
void fill_label(const Store& store, int n, Label& label) {
    for (int k = 0; k < n; ++k)
        label[static_cast<std::size_t>(k)] =
            k < store.field_count ? store.field_values[static_cast<std::size_t>(k + 1)] : std::string();
}

// Labels 0 to count - 1 side by side, line by line, then two blank lines.
// Texts are never cut: a line that runs past the next label's column pushes
// that label's line onto the next printed line, and one that does not fit
// on the rest of the line starts a line of its own.
void write_row(Channel& channel, const LabelRow& row, int count, int n) {
    for (int k = 0; k < n; ++k) {
        for (int p = 0; p < count; ++p) {
            channel.tab(kLabelWidth * p + 1);
            channel.text(row[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)], Sep::Join);
        }
        channel.end_line();
    }
    channel.end_line();
    channel.end_line();
}

Channel& channel_of(Session& s, Output output) { return output == Output::Printer ? s.printer() : s.screen(); }

// Labels for records lower bound to upper bound of the range, in groups of
// as many as are across.
void labels_by_range(Session& s, RecordRange range) {
    const int lower = range.lower_bound;
    const int upper = range.upper_bound;
    const int n = ask_line_count(s, "Enter NUMBER of LINES to be PRINTED ");
    const int across = ask_labels_across(s);
    Channel& channel = channel_of(s, ask_output(s));
    Store& store = s.store;
    LabelRow row;
    for (int first = lower; first <= upper; first += across) {
        const int count = std::min(across, upper - first + 1);
        for (int p = 0; p < count; ++p) {
            split_fields(store, store.records[static_cast<std::size_t>(first + p)], store.field_count);
            fill_label(store, n, row[static_cast<std::size_t>(p)]);
        }
        write_row(channel, row, count, n);
    }
    s.screen().end_line();
}

// Labels for the records that the search step's match finds: each shown on
// the screen as it is found, and on the printer, when chosen, three across
// as each row fills, with the labels still waiting at the end.
void labels_by_search(Session& s) {
    const std::optional<ScanRequest> request = search_step(s);
    if (!request) return;
    const int n = ask_line_count(s, " How many LINES to PRINT ");
    const bool printing = request->output == Output::Printer;
    Store& store = s.store;
    Channel& screen = s.screen();
    LabelRow row;
    int waiting = 0;
    for (int i = 1; i <= store.record_count; ++i) {
        if (!passes(store, *request->match, store.records[static_cast<std::size_t>(i)])) continue;
        Label& label = row[static_cast<std::size_t>(waiting)];
        fill_label(store, n, label);
        for (int k = 0; k < n; ++k) screen.text(label[static_cast<std::size_t>(k)]);
        screen.blank_line();
        if (++waiting < kMostAcross) continue;
        if (printing) write_row(s.printer(), row, kMostAcross, n);
        waiting = 0;
    }
    if (printing && waiting > 0) write_row(s.printer(), row, waiting, n);
}

}  // namespace

void print_labels(Session& s) {
    // Only "S" exactly chooses the search; every other answer the range.
    if (s.keyboard().input_text("Enter S to SEARCH, R to do by RANGE") == "S")
        labels_by_search(s);
    else if (const std::optional<RecordRange> range = select_records(s))
        labels_by_range(s, *range);
}

}  // namespace tallybox
