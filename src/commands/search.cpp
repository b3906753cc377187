/*
 * Asks for the match and the output, then shows the records that pass in a single walk; without a
 * search it ends at once.
 */
#include <optional>

#include "commands/commands.h"
#include "commands/record_display.h"
#include "commands/search_step.h"
#include "commands/session.h"
#include "records/record_walk.h"

namespace tallybox {

void search_records(Session& s) {
    const std::optional<Search> search = search_step(s);
    if (!search) return;
    for (int i : RecordWalk(s.store, all_records(s.store), &search->match)) show_record(s, i, search->output);
    end_record_list(s, search->output);
}

}  // namespace tallybox
