#pragma once
// The entry test that ADD and CHANGE share for a typed value.

#include <string_view>

namespace tallybox {

struct Session;

// A typed value holding "~" or a double quote could not be saved and read
// back whole: beeps and says so when it does. True when it was refused.
bool refuse_unsaveable_value(Session& s, std::string_view value);

}  // namespace tallybox
