#pragma once
// A file can be defined without any field. The commands that ask for a
// field, or that take values field by field, would have nothing to work on
// and no answer that gets the user out, so they refuse such a file.

namespace tallybox {

struct Session;

// Says on one line that the file has no fields and returns true when that is
// so; the calling command then ends. False for a file with fields.
[[nodiscard]] bool refuse_fieldless_file(Session& s);

}  // namespace tallybox
