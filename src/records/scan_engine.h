#pragma once
// The scan engine: the one routine that walks a range of records and, record
// by record, tests, shows, edits or sums them. LIST, CHANGE, PRINT, SEARCH,
// SUM and DUP differ only in the request they hand it.

#include <optional>
#include <string>
#include <string_view>

#include "console/channel.h"

namespace tallybox {

struct Session;
struct Store;

// Where the record display goes. Record headers reach the screen either way.
enum class Output { Screen, Printer };

// What the engine does with each record that it reaches.
enum class RecordTask {
    Show,  // the record display
    Edit,  // the record display, each value asked again (CHANGE)
    Sum,   // the sum field added to the total (SUM)
};

// A record passes when the search text occurs in its compare field.
struct Match {
    int compare_field = 0;
    std::string search_text;
};

struct ScanRequest {
    int lower_bound = 1;
    int upper_bound = 0;
    std::optional<Match> match;
    Output output = Output::Screen;
    RecordTask task = RecordTask::Show;
    int sum_field = 0;  // the field that RecordTask::Sum adds up
};

struct ScanResult {
    double sum_total = 0;
};

// Walks the records of the request's range, in ascending order, and does its
// task with each one that passes its match. Record numbers outside 1 to
// record count are never touched.
ScanResult scan(Session& s, const ScanRequest& request);

// Whether text occurs in other: the empty text occurs in every text except
// the empty text.
bool occurs(std::string_view text, std::string_view other);

// The match test: the search text must occur in the whole record string,
// which costs no splitting, and then in the compare field's value. A record
// that passes is left split into all its fields.
bool passes(Store& store, const Match& match, std::string_view record);

// The record header "( n )" that stands above every record shown.
void write_record_header(Channel& channel, int n, Sep sep = Sep::End);

// A typed value holding "~" or a double quote could not be saved and read
// back whole: beeps and says so when it does. True when it was refused.
bool refuse_unsaveable_value(Session& s, std::string_view value);

// A file defined without any field has no field to ask for or to enter:
// says so in one line. True when the file has no fields.
bool refuse_fieldless_file(Session& s);

}  // namespace tallybox
