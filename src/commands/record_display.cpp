/*
 * Shows records field by field from the store's field-value table. That table holds one record at
 * a time, so a caller splits a record, calls show_record for it, and calls end_record_list once
 * after the last.
 */
#include "commands/record_display.h"

#include <cstdint>
#include <string_view>

#include "commands/session.h"

namespace tallybox {

void write_record_header(Channel& channel, int n, Sep sep) {
    channel.text("(", Sep::Join);
    channel.number(static_cast<std::int16_t>(n), Sep::Join);
    channel.text(")", sep);
}

void write_field_line(Session& s, int j, Output output) {
    const Store& store = s.store;
    const bool printing = output == Output::Printer;
    std::string_view definition = store.field_definitions[static_cast<std::size_t>(j)];
    // A definition is the padded name, a comma and the type letter; cutting it at the name width
    // drops ",N" and keeps the printed values aligned.
    if (printing) definition = definition.substr(0, static_cast<std::size_t>(store.field_name_width));
    Channel& channel = printing ? s.printer() : s.screen();
    channel.text(definition, Sep::Join);
    channel.text(": ", Sep::Join);
    channel.text(store.field_values[static_cast<std::size_t>(j)]);
}

void show_record(Session& s, int n, Output output) {
    write_record_header(s.screen(), n);
    if (output == Output::Printer) {
        s.printer().blank_line();
        write_record_header(s.printer(), n);
    }
    for (int j = 1; j <= s.store.field_count; ++j) write_field_line(s, j, output);
}

void end_record_list(Session& s, Output output) {
    if (output != Output::Printer) return;
    s.printer().blank_line();
    s.printer().blank_line();
}

}  // namespace tallybox
