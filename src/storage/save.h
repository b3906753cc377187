#pragma once

namespace tallybox {

struct Session;

// SAVE: writes the whole store to the data file of a typed name. The old
// file is replaced only once the new one is complete; when that fails,
// one line says why and the records stay in memory, unsaved.
void save_file(Session& s);

}  // namespace tallybox
