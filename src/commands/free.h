#pragma once

#include <cstddef>

namespace tallybox {

struct Session;

// The text store's size: room for a full file (301 records of 255
// characters, 21 definitions and values, the title and the typed lines)
// with space to spare.
inline constexpr std::size_t kTextStoreSize = 131072;

// The bytes of the text store that no text in use takes.
std::size_t free_text_bytes(const Session& s);

}  // namespace tallybox
