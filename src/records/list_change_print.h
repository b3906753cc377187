#pragma once
// LIST, CHANGE and PRINT: the commands that only prepare the scan engine
// with the file title and record selection.

namespace tallybox {

struct Session;

// LIST: the file title, record selection, then the chosen records shown.
void list_records(Session& s);

// CHANGE: LIST with each chosen record edited in turn.
void change_records(Session& s);

// PRINT: LIST with the records on the printer; the title stays on the screen.
void print_records(Session& s);

}  // namespace tallybox
