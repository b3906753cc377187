/*
 * Throws ProgramEnd, which unwinds the command loop up to run_session.
 */
#include "commands/commands.h"
#include "console/failure.h"

namespace tallybox {

void end_program(Session&) { throw ProgramEnd{}; }

}  // namespace tallybox
