#pragma once
// SORT: the records put into ascending order of one field.

namespace tallybox {

struct Session;

// Asks for the sort field (and, for an alphanumeric field, whether its last
// word is the key), then reorders the records in place by a shell sort with
// halving gaps. Later commands see the records in the new order.
void sort_records(Session& s);

}  // namespace tallybox
