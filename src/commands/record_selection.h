#pragma once
// Record selection: the short dialogue that asks which records a command
// works on, all of them, one of them or a range.

#include <optional>

#include "records/record_walk.h"

namespace tallybox {

struct Session;

// Asks for the records to work on, with 1 <= lower <= upper <= record
// count. Nothing when the file is empty: the calling command then ends.
[[nodiscard]] std::optional<RecordRange> select_records(Session& s);

// The file title on a line of its own, then record selection: how LIST,
// CHANGE and PRINT begin.
[[nodiscard]] std::optional<RecordRange> select_titled_records(Session& s);

// Beeps and tells the user how many records there are, after a record
// number that names none of them.
void refuse_record_number(Session& s);

}  // namespace tallybox
