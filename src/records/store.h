#pragma once
// The record store: the one file that is open while the program runs, held
// in fixed tables allocated once.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/change_history.h"

namespace tallybox {

inline constexpr char kFieldSeparator = '~';
inline constexpr int kRecordLimit = 301;
inline constexpr int kMaxFields = 21;
inline constexpr std::size_t kMaxRecordLength = 255;
// The longest file title: what a typed line can hold.
inline constexpr std::size_t kMaxTitleLength = 255;
// The longest stored file name: a typed line and the ".TBX" SAVE adds.
inline constexpr std::size_t kMaxStoredNameLength = kMaxTitleLength + 4;
// Characters that the data file cannot carry inside a value or a name: the
// field separator splits it, and a double quote ends its quoted line.
inline constexpr std::string_view kUnsaveableCharacters = "~\"";

struct Store {
    // Slots 1 to record_count hold the records; slot 0 the line of field
    // definitions after a load.
    std::array<std::string, kRecordLimit + 1> records;
    int record_count = 0;
    int field_count = 0;
    int field_name_width = 0;
    std::array<std::string, kMaxFields + 2> field_definitions;
    std::array<std::string, kMaxFields + 2> field_values;
    std::string file_title;
    std::string file_name;
    // Whether the records hold work that no SAVE has written: set by every
    // command that changes them, cleared by SAVE and LOAD.
    bool unsaved = false;
    // Counts the changes, so that the rescue file is written once per change
    // and never while nothing changed.
    unsigned long changes = 0;

    // What the commands changed, for UNDO and REDO. A store is new after
    // LOAD and before the structure of a new file is defined, and so is its
    // history.
    ChangeHistory history;

    // Every change to the records goes through here.
    void mark_changed() {
        unsaved = true;
        ++changes;
    }

    // The commands' changes to the record table: each is made, marked and
    // entered in the history, in the entry of the command under way.
    // ADD: record after the last one.
    void append_record(std::string record);
    // CHANGE: record n becomes edited; nothing happens when it is the same.
    void replace_record(int n, std::string_view edited);
    // DELETE: records first to last taken out, those after them moving down.
    void remove_records(int first, int last);
    // SORT on field f: slot i of the new order takes the record of slot
    // from[i], i from 1 to the record count.
    void reorder_records(const std::vector<std::size_t>& from, int f, bool by_last_word);
    // DUP: copies of record n after the last record; the table has room.
    void copy_record(int n, int copies);

    // UNDO: the last entry of the history that stands in the table taken
    // back; REDO: the last one taken back put back. Either counts as a
    // change. What the entry did; nothing when there is no such entry.
    std::optional<ChangeSummary> undo();
    std::optional<ChangeSummary> redo();

    // Whether j is the number of one of the fields, 1 to field count.
    bool names_field(int j) const { return j >= 1 && j <= field_count; }
    // The type letter of field j, the last character of its definition;
    // none for a number that names no field.
    char field_type(int j) const;
    bool numeric(int j) const { return field_type(j) == 'N'; }
};

// Splits a record string into slots 1 to k of the field-value table. A
// record with fewer separators gives its last value to the field before the
// missing separator and the empty text to every field after it.
void split_fields(Store& store, std::string_view record, int k);

// Appends value and its separator to record when the two together fit in
// 254 characters; false (record unchanged) when they do not.
bool append_value(std::string& record, std::string_view value);

// The record string of fields 1 to n of the field-value table, or false.
bool build_record(const Store& store, int n, std::string& record);

// Whether a value could be saved and read back whole: it holds neither the
// field separator nor a double quote.
inline bool saveable(std::string_view value) {
    return value.find_first_of(kUnsaveableCharacters) == std::string_view::npos;
}

// Whether ADD takes value for a numeric field: its first character is one
// of ",-./0123456789" (codes 44 to 57); the rest is not looked at.
bool numeric_entry(std::string_view value);

}  // namespace tallybox
