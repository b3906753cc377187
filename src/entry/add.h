#pragma once
// ADD: new records typed in at the end of the record table.

namespace tallybox {

struct Session;

// Asks for the fields of one new record after another, each value tested as
// it is typed, until the stop word (typed, or sent by F10) or a full table.
void add_records(Session& s);

}  // namespace tallybox
