/*
 * Prints the field definitions with their numbers, and tells callers whether a file has any field
 * to ask for.
 */
#include "commands/field_number_list.h"

#include <cstdint>

#include "commands/session.h"

namespace tallybox {

void show_field_number_list(Session& s) {
    Channel& screen = s.screen();
    screen.text("FIELD", Sep::Zone);
    screen.text("NUMBER");
    // The number shown is also the index into field_definitions, so slot 0 is never listed.
    for (int i = 1; i <= s.store.field_count; ++i) {
        screen.text(s.store.field_definitions[static_cast<std::size_t>(i)], Sep::Zone);
        screen.number(static_cast<std::int16_t>(i));
    }
    screen.blank_line();
}

bool refuse_fieldless_file(Session& s) {
    if (s.store.field_count > 0) return false;
    s.screen().text("** THIS FILE HAS NO FIELDS **");
    return true;
}

}  // namespace tallybox
