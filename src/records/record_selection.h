#pragma once
// Record selection: the short dialogue that asks which records a command
// works on, all of them, one of them or a range.

namespace tallybox {

struct Session;

// Asks for the records to work on and sets the session's lower and upper
// bound, with 1 <= lower <= upper <= record count. False when the file is
// empty: the calling command then ends.
[[nodiscard]] bool select_records(Session& s);

// Beeps and tells the user how many records there are, after a record
// number that names none of them.
void refuse_record_number(Session& s);

}  // namespace tallybox
