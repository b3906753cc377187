#include "records/scan_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/number_reading.h"
#include "session.h"

namespace tallybox {

namespace {

// Slot j of the field-value table, for a j already known to name a field.
const std::string& value_of(const Store& store, int j) { return store.field_values[static_cast<std::size_t>(j)]; }

// One run of the engine: the session it works in and the request it serves.
class Scan {
public:
    Scan(Session& s, const ScanRequest& request) : s_(s), request_(request) {}

    ScanResult run() {
        Store& store = s_.store;
        const int first = std::max(request_.lower_bound, 1);
        const int last = std::min(request_.upper_bound, store.record_count);
        for (int i = first; i <= last; ++i) {
            const std::string& record = store.records[static_cast<std::size_t>(i)];
            if (request_.match) {
                if (!passes(store, *request_.match, record)) continue;
            } else {
                split_fields(store, record, store.field_count);
            }
            if (request_.task == RecordTask::Sum) {
                if (!add_to_sum()) {
                    report_overflow(i);
                    return result_;
                }
                if (!printing()) {
                    write_record_header(s_.screen(), i, Sep::Join);
                    continue;
                }
            }
            display_record(i);
        }
        finish();
        return result_;
    }

private:
    bool printing() const { return request_.output == Output::Printer; }

    // SUM: the number reading of the sum field's value goes into the total.
    // False when the value or the new total lies beyond the number range.
    bool add_to_sum() {
        if (!s_.store.names_field(request_.sum_field)) return true;
        const NumberScan value = scan_number(value_of(s_.store, request_.sum_field));
        const double total = result_.sum_total + value.value;
        if (value.overflow || std::fabs(total) > kNumberLimit) return false;
        result_.sum_total = total;
        return true;
    }

    // One value out of range must not end the program, as number reading
    // would: the scan stops with a line naming the record, and no total.
    void report_overflow(int i) {
        Channel& screen = s_.screen();
        // Ends an open line of record headers; the line stands alone, with no
        // empty line before it when none is open.
        if (screen.column() > 0) screen.end_line();
        screen.text("Overflow IN RECORD", Sep::Join);
        screen.number(static_cast<std::int16_t>(i));
    }

    // A field line: the whole definition on the screen, only the padded
    // name on the printer.
    void write_field_line(int j) {
        const Store& store = s_.store;
        std::string_view definition = store.field_definitions[static_cast<std::size_t>(j)];
        if (printing()) definition = definition.substr(0, static_cast<std::size_t>(store.field_name_width));
        Channel& channel = printing() ? s_.printer() : s_.screen();
        channel.text(definition, Sep::Join);
        channel.text(": ", Sep::Join);
        channel.text(value_of(store, j));
    }

    // CHANGE: reads the new value of field j on the line below its field
    // line; Enter alone keeps the value as it was.
    void edit_value(int j) {
        for (;;) {
            std::string answer = s_.keyboard().line_input("");
            if (answer.empty()) return;
            if (refuse_unsaveable_value(s_, answer)) continue;
            s_.store.field_values[static_cast<std::size_t>(j)] = std::move(answer);
            return;
        }
    }

    // The record display of record i; under CHANGE, with its editing, shown
    // and edited again until the edited record fits in a record string.
    void display_record(int i) {
        Store& store = s_.store;
        const bool editing = request_.task == RecordTask::Edit;
        for (;;) {
            write_record_header(s_.screen(), i);
            if (printing()) {
                s_.printer().blank_line();
                write_record_header(s_.printer(), i);
            }
            for (int j = 1; j <= store.field_count; ++j) {
                write_field_line(j);
                if (editing) edit_value(j);
            }
            if (!editing) return;
            std::string& record = store.records[static_cast<std::size_t>(i)];
            std::string edited;
            if (build_record(store, store.field_count, edited)) {
                if (edited != record) store.mark_changed();
                record = std::move(edited);
                return;
            }
            s_.console.beep();
            s_.screen().text("** RECORD LENGTH EXCEEDED; RE-Enter RECORD **");
        }
    }

    // "SUM OF ", the sum field's definition, " = " and the total.
    void write_sum_line(Channel& channel) const {
        const Store& store = s_.store;
        const int field = request_.sum_field;
        channel.text("SUM OF ", Sep::Join);
        channel.text(store.names_field(field) ? store.field_definitions[static_cast<std::size_t>(field)]
                                               : std::string(),
                     Sep::Join);
        channel.text(" = ", Sep::Join);
        channel.number(result_.sum_total);
    }

    // What follows the last record: SUM's result and the printer's closing
    // lines.
    void finish() {
        const bool summing = request_.task == RecordTask::Sum;
        if (summing) {
            s_.screen().blank_line();  // ends the line of record headers
            write_sum_line(s_.screen());
        }
        if (!printing()) return;
        Channel& printer = s_.printer();
        printer.blank_line();
        printer.blank_line();
        // The paper gets the total only when it is above 1; the screen always has it.
        if (summing && result_.sum_total > 1) {
            printer.tab(11);
            write_sum_line(printer);
            for (int n = 0; n < 3; ++n) printer.blank_line();
        }
    }

    Session& s_;
    const ScanRequest& request_;
    ScanResult result_;
};

}  // namespace

bool occurs(std::string_view text, std::string_view other) {
    return !other.empty() && other.find(text) != std::string_view::npos;
}

bool passes(Store& store, const Match& match, std::string_view record) {
    const int field = match.compare_field;
    if (!store.names_field(field) || !occurs(match.search_text, record)) return false;
    split_fields(store, record, field);
    if (!occurs(match.search_text, value_of(store, field))) return false;
    if (field < store.field_count) split_fields(store, record, store.field_count);
    return true;
}

ScanResult scan(Session& s, const ScanRequest& request) { return Scan(s, request).run(); }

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

bool refuse_fieldless_file(Session& s) {
    if (s.store.field_count > 0) return false;
    s.screen().text("** THIS FILE HAS NO FIELDS **");
    return true;
}

}  // namespace tallybox
