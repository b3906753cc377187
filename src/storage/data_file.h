#pragma once
// The data file: the whole record store as one text file. Line 1 holds the
// stored file name and the file title, line 2 the record count, the field
// count and the field-name width, line 3 the field definitions and every
// further line one record, each of the last two between double quotes.

#include <string>
#include <string_view>

#include "records/store.h"

namespace tallybox {

// The bytes of the data file that holds the whole record store, line 1
// naming the file stored_name (with its extension).
std::string data_file_bytes(const Store& store, std::string_view stored_name);

}  // namespace tallybox
