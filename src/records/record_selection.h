#pragma once
// Record selection: the short dialogue that asks which records a command
// works on, all of them, one of them or a range.

#include <optional>

namespace tallybox {

struct Session;

// The records a command works on, lower bound to upper bound.
struct RecordRange {
    int lower_bound = 1;
    int upper_bound = 0;
};

// Asks for the records to work on, with 1 <= lower <= upper <= record
// count. Nothing when the file is empty: the calling command then ends.
[[nodiscard]] std::optional<RecordRange> select_records(Session& s);

// Beeps and tells the user how many records there are, after a record
// number that names none of them.
void refuse_record_number(Session& s);

}  // namespace tallybox
