#pragma once
// LIST, CHANGE and PRINT: the commands that only prepare the scan engine
// with the file title and record selection.

namespace tallybox {

struct Session;

// LIST, and CHANGE, which the command number 3 makes the scan edit: the
// file title, record selection, then the scan of the chosen records.
void list_records(Session& s);

// PRINT: LIST with the records on the printer; the title stays on the screen.
void print_records(Session& s);

}  // namespace tallybox
