#pragma once
// DUP: copies of one record appended after the last record.

namespace tallybox {

struct Session;

// Asks for a record, shows it for confirmation and appends the number of
// copies asked for, as many as the record table has room for.
void dup_record(Session& s);

}  // namespace tallybox
