#pragma once
// The record display: how LIST, CHANGE, PRINT, SEARCH, SUM and DUP show a
// record, on the screen or on the printer.

#include "console/channel.h"

namespace tallybox {

struct Session;

// Where the record display goes. Record headers reach the screen either way.
enum class Output { Screen, Printer };

// The record header "( n )" that stands above every record shown.
void write_record_header(Channel& channel, int n, Sep sep = Sep::End);

// The field line of field j of the record in the field-value table: the
// whole definition on the screen, only the padded name on the printer,
// then ": " and the value.
void write_field_line(Session& s, int j, Output output);

// The record display of record n, already split into the field-value
// table: its header on the screen, and its header and field lines on the
// output, a blank line before them on the printer.
void show_record(Session& s, int n, Output output);

// What follows the last record shown: on the printer, two blank lines.
void end_record_list(Session& s, Output output);

}  // namespace tallybox
