/*
 * Sends a form feed, which moves the printer to a new page.
 */
#include "commands/commands.h"
#include "commands/session.h"

namespace tallybox {

void top_of_form(Session& s) { s.printer().text("\f"); }

}  // namespace tallybox
