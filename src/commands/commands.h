#pragma once
// The commands of the command prompt, one file each (commands/add.cpp for
// ADD and so on), and the command table's words for them in
// commands/command_table.cpp. Each takes the session, asks its questions
// and returns to the prompt when it is done.

#include <string>

namespace tallybox {

class FileSystem;
struct Session;

// ADD: asks for the fields of one new record after another, each value
// tested as it is typed, until the stop word (typed, or sent by F10) or a
// full table.
void add_records(Session& s);

// LIST: the file title, record selection, then the chosen records shown.
void list_records(Session& s);

// CHANGE: LIST with each chosen record edited in turn.
void change_records(Session& s);

// PRINT: LIST with the records on the printer; the title stays on the screen.
void print_records(Session& s);

// SEARCH: the search step, then each matching record shown in full.
void search_records(Session& s);

// SUM: the sum field, then all records or the search step, then the scan
// that adds up the field and shows the total.
void sum_records(Session& s);

// COUNT: asks for a text and tells how many whole record strings,
// separators included, contain it.
void count_records(Session& s);

// SORT: asks for the sort field (and, for an alphanumeric field, whether
// its last word is the key), then reorders the records in place by a shell
// sort with halving gaps. Later commands see the records in the new order.
void sort_records(Session& s);

// LABELS: asks whether the labels are chosen by a search or by a range of
// records, then for the lines per label (and, for a range, the labels
// across and the output), and writes the labels side by side in columns
// 1, 29 and 57.
void print_labels(Session& s);

// DUP: asks for a record, shows it for confirmation and appends the number
// of copies asked for, as many as the record table has room for.
void dup_record(Session& s);

// DELETE: removes the selected records at once, without a question or a
// message; the records after them move down so that no slot is left empty.
void delete_records(Session& s);

// UNDO: takes back the last command that changed the records, whole, and
// says in one line what it was; each further UNDO the command before,
// back to the records as they were loaded or defined.
void undo_change(Session& s);

// REDO: puts back what the last UNDO took back, until a command changes the
// records again.
void redo_change(Session& s);

// Menu choice 2, the load: asks for a data file and reads it into the
// record store. Returns when the store holds the file; giving up at the
// retry question is program end.
void load_file(Session& s);

// The load of a file named on the command line, before any question: what
// menu choice 2 and the name would show. When it cannot be taken after
// all, the retry question and the load's dialogue follow.
void load_given_file(Session& s, const std::string& name);

// The name under which the file typed as name is found: name itself, or,
// where no file has it, the listed file whose name differs from it only in
// the letter case of its extension ("lower.tbx" for "lower.TBX").
std::string listed_name(FileSystem& files, const std::string& name);

// SAVE: writes the whole store to the data file of a typed name. The old
// file is replaced only once the new one is complete; when that fails, one
// line says why and the records stay in memory, unsaved.
void save_file(Session& s);

// HELP: the version line and the help file of the current directory (or
// the installed one), or a message saying that it cannot be found.
void show_help(Session& s);

// FREE, and the end of a load: free bytes, records used, date and time.
void show_free_space(Session& s);

// TOP: moves the printer paper to the top of the next page.
void top_of_form(Session& s);

// END: program end, at once and without a question.
[[noreturn]] void end_program(Session& s);

}  // namespace tallybox
