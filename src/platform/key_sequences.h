#pragma once
// What the common terminals send for the keys the system knows. The
// terminal description named by TERM is often not the terminal that sends
// the keys (over ssh, inside a multiplexer, a TERM set in a start-up file),
// so these are understood beside the description's own sequences.

#include <span>

#include "console/key.h"

namespace tallybox {

struct KeySequence {
    const char* bytes;
    Key key;
};

// Every sequence once; no sequence is the start of another.
std::span<const KeySequence> common_key_sequences();

}  // namespace tallybox
