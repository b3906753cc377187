#pragma once
// The file every benchmark works on: the record table full, 301 records of
// the longest length, 255 characters in 21 fields. Field 1 holds amounts
// (type N), field 2 a first name and a surname, the others text; the
// records stand in no order of any field.

#include <memory>
#include <string_view>

#include "records/store.h"
#include "support/test_console.h"

namespace tallybox::bench {

// Field 3 of every 30th record holds this text, and no other field does.
inline constexpr std::string_view kRareText = "QX";

Store full_store();

// A session on the full file with the answers to the questions of the
// command under test already typed.
std::unique_ptr<testing::TestConsole> full_file_session(std::string_view answers);

}  // namespace tallybox::bench
