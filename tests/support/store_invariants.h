#pragma once
// The rules that the record store keeps whatever was typed or read: the
// fuzz targets and the keystroke monkey check them after every step.

#include <string>

#include "records/store.h"

namespace tallybox::testing {

// What is wrong with the store, or empty. With records_built, every record
// was built by ADD, CHANGE or DUP (or read from a file that SAVE wrote) and
// so holds at least one separator per field.
std::string store_fault(const Store& store, bool records_built);

// What SAVE followed by LOAD would not give back, or empty: the bytes of
// the store as a data file, read again, must be the same store and write
// the same bytes.
std::string round_trip_fault(const Store& store, const std::string& stored_name);

}  // namespace tallybox::testing
