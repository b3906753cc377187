/*
 * Hands the bounds of the selected range to the store in one call; without a selection nothing is
 * removed.
 */
#include <optional>

#include "commands/commands.h"
#include "commands/record_selection.h"
#include "commands/session.h"

namespace tallybox {

void delete_records(Session& s) {
    if (const std::optional<RecordRange> range = select_records(s))
        s.store.remove_records(range->lower_bound, range->upper_bound);
}

}  // namespace tallybox
