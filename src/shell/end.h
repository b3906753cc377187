#pragma once

namespace tallybox {

struct Session;

// END: program end, at once and without a question.
[[noreturn]] void end_program(Session& s);

}  // namespace tallybox
