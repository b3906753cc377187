#pragma once
// DELETE: records removed from the record table, the gap closed.

namespace tallybox {

struct Session;

// Removes the selected records at once, without a question or a message;
// the records after them move down so that no slot is left empty.
void delete_records(Session& s);

}  // namespace tallybox
