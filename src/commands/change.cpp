#include <optional>
#include <string>

#include "commands/commands.h"
#include "commands/record_display.h"
#include "commands/record_selection.h"
#include "commands/session.h"
#include "commands/value_entry.h"

namespace tallybox {

namespace {

// Reads the new value of field j on the line below its field line; Enter
// alone keeps the value as it was.
void edit_value(Session& s, int j) {
    for (;;) {
        std::string answer = s.keyboard().line_input("");
        if (answer.empty()) return;
        if (refuse_unsaveable_value(s, answer)) continue;
        s.store.field_values[static_cast<std::size_t>(j)] = std::move(answer);
        return;
    }
}

// Record n shown field by field, each value asked again, and all of it
// again until the edited record fits in a record string.
void edit_record(Session& s, int n) {
    Store& store = s.store;
    for (;;) {
        write_record_header(s.screen(), n);
        for (int j = 1; j <= store.field_count; ++j) {
            write_field_line(s, j, Output::Screen);
            edit_value(s, j);
        }
        std::string edited;
        if (build_record(store, store.field_count, edited)) {
            store.replace_record(n, edited);
            return;
        }
        s.console.beep();
        s.screen().text("** RECORD LENGTH EXCEEDED; RE-Enter RECORD **");
    }
}

}  // namespace

void change_records(Session& s) {
    const std::optional<RecordRange> range = select_titled_records(s);
    if (!range) return;
    for (int i : RecordWalk(s.store, *range)) edit_record(s, i);
}

}  // namespace tallybox
