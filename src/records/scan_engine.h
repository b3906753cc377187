#pragma once
// The scan engine: the one routine that walks a range of records and, record
// by record, tests, shows, edits or sums them. LIST, CHANGE, PRINT, SEARCH,
// SUM and DUP differ only in the session values they prepare for it.

#include <string_view>

#include "console/channel.h"

namespace tallybox {

struct Session;

// Walks the records from the session's lower bound to its upper bound. With
// the search flag a record must pass the match test; command number 3
// (CHANGE) edits each record shown and 8 (SUM) adds its sum field to the sum
// total; the printer flag sends the record display to the printer. Record
// numbers outside 1 to record count are never touched.
void scan(Session& s);

// The record header "( n )" that stands above every record shown.
void write_record_header(Channel& channel, int n, Sep sep = Sep::End);

// A typed value holding "~" or a double quote could not be saved and read
// back whole: beeps and says so when it does. True when it was refused.
bool refuse_unsaveable_value(Session& s, std::string_view value);

}  // namespace tallybox
