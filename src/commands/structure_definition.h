#pragma once

namespace tallybox {

struct Session;

// Menu choice 1: asks for the file title and the fields of a new, empty
// file and shows the finished structure as the field list.
void define_structure(Session& s);

}  // namespace tallybox
