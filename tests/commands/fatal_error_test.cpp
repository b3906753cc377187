// The fatal error: what no trap catches ends the run with its message.

#include <gtest/gtest.h>

#include <string>

#include "commands/program.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

TEST(FatalError, ShowsTheMessageAndItsLineOnALineOfItsOwnThenAnEmptyLine) {
    TestConsole c(typed("1T\r") + std::vector<Key>{F10} + typed("HELP\rTOP\r"));
    // No help file: HELP shows its missing-help message first.
    c.printer.fatal_with = error::OutOfStringSpace;  // a failure that no trap catches
    EXPECT_EQ(run_session(c.session), RunEnd::FatalError);
    int at = c.row_of("Out of string space in line ");
    ASSERT_GT(at, 0) << c.line(1);
    EXPECT_GT(std::stoi(c.line(at).substr(28)), 0);
    EXPECT_EQ(c.line(at + 1), "");
    EXPECT_EQ(c.row(), at + 1) << "the cursor waits below the empty line";
    EXPECT_EQ(c.row_of("I'm sorry"), 0) << "HELP's message belongs to HELP alone, not to a later failure";
}

}  // namespace
}  // namespace tallybox::testing
