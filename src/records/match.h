#pragma once
// The match test of a search: whether a record holds the search text in
// its compare field.

#include <string>
#include <string_view>

#include "records/store.h"

namespace tallybox {

// A record passes when the search text occurs in its compare field.
struct Match {
    int compare_field = 0;
    std::string search_text;
};

// Whether text occurs in other: the empty text occurs in every text except
// the empty text.
bool occurs(std::string_view text, std::string_view other);

// The match test: the search text must occur in the whole record string,
// which costs no splitting, and then in the compare field's value. A record
// that passes is left split into all its fields.
bool passes(Store& store, const Match& match, std::string_view record);

}  // namespace tallybox
