/*
 * Leaves the command loop by an exception that run_session catches.
 */
#include "shell/end.h"

#include "console/failure.h"

namespace tallybox {

void end_program(Session&) { throw ProgramEnd{}; }

}  // namespace tallybox
