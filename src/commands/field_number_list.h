#pragma once
// The field-number list that stands before every question for a field
// number, and the refusal of such a question in a file without fields.

namespace tallybox {

struct Session;

// The "FIELD"/"NUMBER" list: each field's definition and its number.
void show_field_number_list(Session& s);

// A file defined without any field has no field to ask for or to enter:
// says so in one line. True when the file has no fields.
bool refuse_fieldless_file(Session& s);

}  // namespace tallybox
