#include "commands/search_step.h"

#include <cstdint>
#include <string>

#include "commands/field_number_list.h"
#include "commands/session.h"

namespace tallybox {

namespace {

// The compare field, asked until it names one of the fields. Numbers below 1
// are refused like those above the field count: they name no field.
int ask_compare_field(Session& s) {
    Channel& screen = s.screen();
    const int count = s.store.field_count;
    for (;;) {
        show_field_number_list(s);
        const int field = s.keyboard().input_integer("Enter FIELD # to be compared");
        if (s.store.names_field(field)) return field;
        s.console.beep();
        screen.text("SORRY, ONLY", Sep::Join);
        screen.number(static_cast<std::int16_t>(count), Sep::Join);
        screen.text(" FIELDS IN THIS RECORD");
    }
}

// Only an upper-case "Y" or "N" answers; every other key is passed over.
Output ask_output(Session& s) {
    s.screen().text("DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N) ");
    for (;;) {
        const unsigned char key = s.keyboard().key_input();
        if (key == 'Y') return Output::Printer;
        if (key == 'N') return Output::Screen;
    }
}

}  // namespace

std::optional<Search> search_step(Session& s) {
    if (refuse_fieldless_file(s)) return std::nullopt;
    Search search;
    search.match.compare_field = ask_compare_field(s);
    search.output = ask_output(s);
    search.match.search_text = s.keyboard().line_input("Enter EXPRESSION to be compared ");
    return search;
}

}  // namespace tallybox
