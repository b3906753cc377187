#pragma once
// COUNT: how many records hold a typed text anywhere in them.

namespace tallybox {

struct Session;

// Asks for the count text and tells how many whole record strings,
// separators included, contain it.
void count_records(Session& s);

}  // namespace tallybox
