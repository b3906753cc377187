/*
 * Tests a typed value before it is used; one that passes leaves console and screen untouched.
 */
#include "commands/value_entry.h"

#include "commands/session.h"

namespace tallybox {

bool refuse_unsaveable_value(Session& s, std::string_view value) {
    if (saveable(value)) return false;
    s.console.beep();
    s.screen().text("** ~ AND \" ARE NOT ALLOWED IN A VALUE **");
    return true;
}

}  // namespace tallybox
