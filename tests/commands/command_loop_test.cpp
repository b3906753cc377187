/*
 * Types keys into whole sessions and checks what the command prompt makes of a line: the screen,
 * the beeps, the printer bytes and the way the run ends. The tests start from at_prompt(), a new
 * file with two fields and no records, whose prompt stands on row 7.
 */
#include <gtest/gtest.h>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

ScriptedSession at_prompt() { return ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "AGE,N"}); }

TEST(CommandLoop, IllegalCommandBeepsAndAsksAgainWithoutClearing) {
    auto s = at_prompt();
    // C alone is too short to mean CHANGE. The prompt still being on row 7 shows that nothing was
    // cleared.
    s.type("C\r");
    EXPECT_EQ(s.screen_lines(7, 9), lines({"(COMMAND): C", "ILLEGAL COMMAND; Enter again. Use \"?\" for help.",
                                           "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 1);
}

TEST(CommandLoop, EmptyLineIsIllegal) {
    auto s = at_prompt();
    s.type("\r");
    EXPECT_EQ(s.screen_line(8), "ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
    EXPECT_EQ(s.beeps(), 1);
}

TEST(CommandLoop, RecognisedCommandClearsTheScreen) {
    auto s = at_prompt();
    // The lookup itself knows only capitals, so this also shows that the loop changes the line to
    // upper case first.
    s.type("free\r");
    EXPECT_EQ(s.screen_line(1), "Displaying free MEMORY allocations:") << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
}

TEST(CommandLoop, TopSendsOneFormFeedAndShowsNothing) {
    auto s = at_prompt();
    s.type("TOP\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"(COMMAND):", ""})) << s.screen_dump();
    EXPECT_EQ(s.printer_bytes(), "\f\r\n");
}

TEST(CommandLoop, PrinterFlagIsResetAfterPrint) {
    auto s = at_prompt();
    s.add({{"SMITH", "42"}}).type("PRINT\rA\r");
    // The bytes are kept from before LIST, so whatever LIST sent to the printer would make the two
    // differ.
    std::string printed = s.printer_bytes();
    s.type("LIST\rA\r");
    EXPECT_EQ(s.printer_bytes(), printed) << "LIST after PRINT lists to the screen";
    EXPECT_EQ(s.screen_line(4), "NAME      ,A: SMITH") << s.screen_dump();
}

TEST(CommandLoop, EndLeavesAtOnce) {
    auto s = at_prompt();
    s.type("END\r");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.run_end(), RunEnd::Normal);
    EXPECT_EQ(s.screen_line(1), "") << "the screen is cleared before END too";
}

TEST(CommandLoop, CtrlCAtThePromptBreaks) {
    auto s = at_prompt();
    // No Enter follows LI: Ctrl+C acts on the unfinished line, which stays on the screen above
    // *Break*.
    s.type("LI").type("\x03");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.run_end(), RunEnd::Break);
    EXPECT_EQ(s.screen_lines(7, 8), lines({"(COMMAND): LI", "*Break*"})) << s.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
