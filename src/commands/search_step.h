#pragma once
// The search step: the dialogue that chooses the records to match, shared by
// SEARCH, by SUM when not all records are wanted, and by the search form of
// LABELS.

#include <optional>

#include "commands/record_display.h"
#include "records/match.h"

namespace tallybox {

struct Session;

// The records to match, every one of them, and where their display goes.
struct Search {
    Match match;
    Output output = Output::Screen;
};

// Shows the field-number list and asks for the compare field until it names
// a field, then whether the output goes to the printer, then the search
// text. Nothing, after one line saying so, when the file has no fields,
// since no field number could then be accepted.
std::optional<Search> search_step(Session& s);

}  // namespace tallybox
