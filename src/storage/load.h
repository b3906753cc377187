#pragma once

namespace tallybox {

struct Session;

// Menu choice 2: asks for a data file and reads it into the record store.
// Returns when the store holds the file; giving up at the retry question is
// program end.
void load_file(Session& s);

}  // namespace tallybox
