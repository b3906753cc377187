#pragma once
// The rescue file: when the program ends by a fatal error, Ctrl+C or a
// signal from outside while the store holds work that no SAVE has written,
// that work goes to a new data file in the current directory instead of
// being lost.

#include <optional>
#include <string>

#include "console/devices.h"
#include "records/store.h"

namespace tallybox {

// Writes the whole store to the first of RESCUE.TBX, RESCUE1.TBX,
// RESCUE2.TBX ... RESCUE99.TBX that no file has taken yet, and returns the
// one line that tells the user where it went, or that it could not be
// written; nothing when the store holds no unsaved work.
std::optional<std::string> rescue_unsaved_work(const Store& store, FileSystem& files);

}  // namespace tallybox
