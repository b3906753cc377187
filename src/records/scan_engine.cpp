#include "records/scan_engine.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/number_reading.h"
#include "session.h"

namespace tallybox {

namespace {

// Whether the record display goes to the printer rather than the screen.
bool to_printer(const Session& s) { return s.printer_flag == 1; }

// Whether text occurs in other: the empty text occurs in every text except
// the empty text.
bool occurs(std::string_view text, std::string_view other) {
    return !other.empty() && other.find(text) != std::string_view::npos;
}

// Whether a field number taken from the session names one of the fields.
bool names_field(const Store& store, int j) { return j >= 1 && j <= store.field_count; }

// Slot j of the field-value table, for a j already known to name a field.
const std::string& value_of(const Store& store, int j) { return store.field_values[static_cast<std::size_t>(j)]; }

// The match test: the search text must occur in the whole record string,
// which costs no splitting, and then in the compare field's value. A
// matching record is left split into all its fields.
bool matches(Session& s, std::string_view record) {
    Store& store = s.store;
    const int field = s.compare_field;
    if (!names_field(store, field) || !occurs(s.search_text, record)) return false;
    split_fields(store, record, field);
    if (!occurs(s.search_text, value_of(store, field))) return false;
    if (field < store.field_count) split_fields(store, record, store.field_count);
    return true;
}

// SUM: the number reading of the sum field's value goes into the total.
void add_to_sum(Session& s) {
    if (names_field(s.store, s.sum_field)) s.sum_total += number_reading(value_of(s.store, s.sum_field));
}

// A field line: the whole definition on the screen, only the padded name
// on the printer.
void write_field_line(Session& s, int j) {
    const Store& store = s.store;
    const bool printing = to_printer(s);
    std::string_view definition = store.field_definitions[static_cast<std::size_t>(j)];
    if (printing) definition = definition.substr(0, static_cast<std::size_t>(store.field_name_width));
    Channel& channel = printing ? s.printer() : s.screen();
    channel.text(definition, Sep::Join);
    channel.text(": ", Sep::Join);
    channel.text(value_of(store, j));
}

// CHANGE: reads the new value of field j on the line below its field line;
// Enter alone keeps the value as it was.
void edit_value(Session& s, int j) {
    for (;;) {
        std::string answer = s.keyboard().line_input("");
        if (answer.empty()) return;
        if (refuse_unsaveable_value(s, answer)) continue;
        s.store.field_values[static_cast<std::size_t>(j)] = std::move(answer);
        return;
    }
}

// The record display of record i; under CHANGE, with its editing, shown and
// edited again until the edited record fits in a record string.
void display_record(Session& s, int i) {
    Store& store = s.store;
    const bool editing = s.command_number == command::Change;
    for (;;) {
        write_record_header(s.screen(), i);
        if (to_printer(s)) {
            s.printer().blank_line();
            write_record_header(s.printer(), i);
        }
        for (int j = 1; j <= store.field_count; ++j) {
            write_field_line(s, j);
            if (editing) edit_value(s, j);
        }
        if (!editing) return;
        std::string& record = store.records[static_cast<std::size_t>(i)];
        std::string edited;
        if (build_record(store, store.field_count, edited)) {
            if (edited != record) store.unsaved = true;
            record = std::move(edited);
            return;
        }
        s.console.beep();
        s.screen().text("** RECORD LENGTH EXCEEDED; RE-Enter RECORD **");
    }
}

// "SUM OF ", the sum field's definition, " = " and the total.
void write_sum_line(Session& s, Channel& channel) {
    const Store& store = s.store;
    channel.text("SUM OF ", Sep::Join);
    channel.text(names_field(store, s.sum_field) ? store.field_definitions[static_cast<std::size_t>(s.sum_field)]
                                                 : std::string(),
                 Sep::Join);
    channel.text(" = ", Sep::Join);
    channel.number(s.sum_total);
}

// What follows the last record: SUM's result and the printer's closing lines.
void finish_scan(Session& s) {
    const bool summing = s.command_number == command::Sum;
    if (summing) {
        s.screen().blank_line();  // ends the line of record headers
        write_sum_line(s, s.screen());
    }
    if (!to_printer(s)) return;
    Channel& printer = s.printer();
    printer.blank_line();
    printer.blank_line();
    // The paper gets the total only when it is above 1; the screen always has it.
    if (summing && s.sum_total > 1) {
        printer.tab(11);
        write_sum_line(s, printer);
        for (int n = 0; n < 3; ++n) printer.blank_line();
    }
}

}  // namespace

void write_record_header(Channel& channel, int n, Sep sep) {
    channel.text("(", Sep::Join);
    channel.number(static_cast<std::int16_t>(n), Sep::Join);
    channel.text(")", sep);
}

bool refuse_unsaveable_value(Session& s, std::string_view value) {
    if (value.find_first_of(kUnsaveableCharacters) == std::string_view::npos) return false;
    s.console.beep();
    s.screen().text("** ~ AND \" ARE NOT ALLOWED IN A VALUE **");
    return true;
}

void scan(Session& s) {
    Store& store = s.store;
    const int first = std::max(s.lower_bound, 1);
    const int last = std::min(s.upper_bound, store.record_count);
    for (int i = first; i <= last; ++i) {
        const std::string& record = store.records[static_cast<std::size_t>(i)];
        if (s.search_flag == 1) {
            if (!matches(s, record)) continue;
        } else {
            split_fields(store, record, store.field_count);
        }
        if (s.command_number == command::Sum) {
            add_to_sum(s);
            if (!to_printer(s)) {
                write_record_header(s.screen(), i, Sep::Join);
                continue;
            }
        }
        display_record(s, i);
    }
    finish_scan(s);
}

}  // namespace tallybox
