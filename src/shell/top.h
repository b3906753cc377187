#pragma once

namespace tallybox {

struct Session;

// TOP: moves the printer paper to the top of the next page.
void top_of_form(Session& s);

}  // namespace tallybox
