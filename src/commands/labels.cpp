#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "commands/label_rows.h"
#include "commands/record_selection.h"
#include "commands/search_step.h"
#include "commands/session.h"
#include "records/record_walk.h"
#include "records/label.h"

namespace tallybox {

namespace {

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

Channel& channel_of(Session& s, Output output) { return output == Output::Printer ? s.printer() : s.screen(); }

// Labels for records lower bound to upper bound of the range, in groups of
// as many as are across.
void labels_by_range(Session& s, RecordRange range) {
    const int n = ask_line_count(s, "Enter NUMBER of LINES to be PRINTED ");
    const int across = ask_labels_across(s);
    Channel& channel = channel_of(s, ask_output(s));
    std::vector<Label> labels;
    for ([[maybe_unused]] int i : RecordWalk(s.store, range)) labels.push_back(label_of(s.store, n));
    write_labels(channel, labels, across, n);
    s.screen().end_line();
}

// Labels for the records that the search step's match finds: each shown on
// the screen as it is found, and on the printer, when chosen, three across
// as each row fills, with the labels still waiting at the end.
void labels_by_search(Session& s) {
    const std::optional<Search> search = search_step(s);
    if (!search) return;
    const int n = ask_line_count(s, " How many LINES to PRINT ");
    const bool printing = search->output == Output::Printer;
    Store& store = s.store;
    Channel& screen = s.screen();
    std::array<Label, kMostAcross> row;
    std::size_t waiting = 0;
    for ([[maybe_unused]] int i : RecordWalk(store, all_records(store), &search->match)) {
        Label& label = row[waiting];
        label = label_of(store, n);
        for (const std::string& line : label) screen.text(line);
        screen.blank_line();
        if (++waiting < row.size()) continue;
        if (printing) write_label_row(s.printer(), row, n);
        waiting = 0;
    }
    if (printing && waiting > 0) write_label_row(s.printer(), std::span(row).first(waiting), n);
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
