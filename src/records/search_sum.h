#pragma once
// SEARCH and SUM: the commands that scan every record, those that match a
// search or all of them.

namespace tallybox {

struct Session;

// SEARCH: the search step, then each matching record shown in full.
void search_records(Session& s);

// SUM: the sum field, then all records or the search step, then the scan
// that adds up the field and shows the total.
void sum_records(Session& s);

}  // namespace tallybox
