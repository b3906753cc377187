/*
 * Sends each record of the chosen range to the printer and then ends the list there; without a
 * selection it returns before printing any record.
 */
#include <optional>

#include "commands/commands.h"
#include "commands/record_display.h"
#include "commands/record_selection.h"
#include "commands/session.h"

namespace tallybox {

void print_records(Session& s) {
    const std::optional<RecordRange> range = select_titled_records(s);
    if (!range) return;
    for (int i : RecordWalk(s.store, *range)) show_record(s, i, Output::Printer);
    end_record_list(s, Output::Printer);
}

}  // namespace tallybox
