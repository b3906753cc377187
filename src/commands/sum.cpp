#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "commands/field_number_list.h"
#include "commands/record_display.h"
#include "commands/search_step.h"
#include "commands/session.h"
#include "records/record_walk.h"
#include "console/number_reading.h"

namespace tallybox {

namespace {

// The sum field must name a field whose type letter, at position W + 2 of
// its definition, is "N".
bool summable(const Store& store, int field) {
    if (!store.names_field(field)) return false;
    const std::string& definition = store.field_definitions[static_cast<std::size_t>(field)];
    const auto type_position = static_cast<std::size_t>(store.field_name_width) + 1;
    return type_position < definition.size() && definition[type_position] == 'N';
}

// "SUM OF ", the sum field's definition, " = " and the total.
void write_sum_line(Channel& channel, const Store& store, int field, double total) {
    channel.text("SUM OF ", Sep::Join);
    channel.text(store.field_definitions[static_cast<std::size_t>(field)], Sep::Join);
    channel.text(" = ", Sep::Join);
    channel.number(total);
}

// One value out of range must not end the program, as number reading
// would: the sum stops with a line naming the record, and no total.
void report_overflow(Session& s, int n) {
    Channel& screen = s.screen();
    // Ends an open line of record headers; the line stands alone, with no
    // empty line before it when none is open.
    if (screen.column() > 0) screen.end_line();
    screen.text("Overflow IN RECORD", Sep::Join);
    screen.number(static_cast<std::int16_t>(n));
}

// The records of the range that pass the match, the sum field of each
// added to the total, and the total shown: the record headers in a line on
// the screen, or the records in full on the printer, which gets the total
// too when it is above 1.
void sum_field(Session& s, int field, const Match* match, Output output) {
    Store& store = s.store;
    const bool printing = output == Output::Printer;
    double total = 0;
    for (int i : RecordWalk(store, all_records(store), match)) {
        const NumberScan value = scan_number(store.field_values[static_cast<std::size_t>(field)]);
        if (value.overflow || std::fabs(total + value.value) > kNumberLimit) {
            report_overflow(s, i);
            return;
        }
        total += value.value;
        if (printing)
            show_record(s, i, output);
        else
            write_record_header(s.screen(), i, Sep::Join);
    }
    s.screen().blank_line();  // ends the line of record headers
    write_sum_line(s.screen(), store, field, total);
    end_record_list(s, output);
    if (printing && total > 1) {
        Channel& printer = s.printer();
        printer.tab(11);
        write_sum_line(printer, store, field, total);
        for (int n = 0; n < 3; ++n) printer.blank_line();
    }
}

}  // namespace

void sum_records(Session& s) {
    if (refuse_fieldless_file(s)) return;
    show_field_number_list(s);
    const int field = s.keyboard().input_integer("Enter FIELD # to be summed");
    if (!summable(s.store, field)) {
        s.screen().text("** IMPROPER FIELD TYPE; Enter again **");
        return;
    }
    if (s.keyboard().input_text("Do you want to SUM over ALL RECORDS? (Y/N)") == "Y") {
        sum_field(s, field, nullptr, Output::Screen);
    } else if (const std::optional<Search> search = search_step(s)) {
        sum_field(s, field, &search->match, search->output);
    }
}

}  // namespace tallybox
