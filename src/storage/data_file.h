#pragma once
// The data file: the whole record store as one text file. Line 1 holds the
// stored file name and the file title, line 2 the record count, the field
// count and the field-name width, line 3 the field definitions and every
// further line one record, each of the last two between double quotes.
// Its one writer is here; its one reader in storage/data_file_reading.h.

#include <string>
#include <string_view>

#include "records/store.h"

namespace tallybox {

// The extension of data files, listed by LOAD and added to a typed name
// that holds no ".".
inline constexpr std::string_view kDataExtension = "TBX";

// The widest field name a data file may declare.
inline constexpr int kMaxFieldNameWidth = 255;

// The typed name with ".TBX" appended when it holds no "." anywhere.
std::string data_file_name(std::string typed);
inline bool extension_assumed(std::string_view typed) { return typed.find('.') == std::string_view::npos; }

// The name that a SAVE over the file of that name keeps the old file
// under: its extension replaced by BAK ("FRIENDS.TBX" gives "FRIENDS.BAK"),
// or BAK added where it has none or is BAK itself.
std::string backup_file_name(std::string_view name);

// The bytes of the data file that holds the whole record store, line 1
// naming the file stored_name (with its extension).
std::string data_file_bytes(const Store& store, std::string_view stored_name);

}  // namespace tallybox
