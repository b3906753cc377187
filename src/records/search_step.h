#pragma once
// The search step: the dialogue that chooses the records to match, shared by
// SEARCH, by SUM when not all records are wanted, and by the search form of
// LABELS.

#include <optional>

#include "records/scan_engine.h"

namespace tallybox {

struct Session;

// Shows the field-number list and asks for the compare field until it names
// a field, then whether the output goes to the printer, then the search
// text. The result covers records 1 to record count, with that match and
// output, and the task Show. Nothing, after one line saying so, when the
// file has no fields, since no field number could then be accepted.
std::optional<ScanRequest> search_step(Session& s);

}  // namespace tallybox
