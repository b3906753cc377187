#pragma once
// ADD: new records typed in at the end of the record table.

#include <string_view>

namespace tallybox {

struct Session;

// Asks for the fields of one new record after another, each value tested as
// it is typed, until the stop word (typed, or sent by F10) or a full table.
void add_records(Session& s);

// Whether ADD takes value for a numeric field: its first character is one
// of ",-./0123456789" (codes 44 to 57); the rest is not looked at.
bool numeric_entry(std::string_view value);

}  // namespace tallybox
