/*
 * Starts a session without pressing a key and checks the banner, the menu and the place where the
 * cursor waits for the answer.
 */
#include <gtest/gtest.h>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

TEST(StartUp, ShowsBannerNoticeAndMenu) {
    ScriptedSession s;
    EXPECT_EQ(s.screen_line(1), "              * Tallybox-Quick Database *") << s.screen_dump();
    EXPECT_EQ(s.screen_line(2), "              ---------------------------");
    EXPECT_EQ(s.screen_line(4), "");
    EXPECT_EQ(s.screen_line(16), "");
    EXPECT_EQ(s.screen_lines(17, 21), lines({"Which would you like to do?", "1). Create a NEW FILE  or",
                                             "2). Load an OLD FILE from disk", "", "ENTER SELECTION:"}));
    // screen_line shows the prompt without the blanks at its end, so these are checked on the raw
    // line.
    EXPECT_EQ(s.raw_line(21).substr(0, 18), "ENTER SELECTION:  ");
    EXPECT_EQ(s.cursor_row(), 20);
    EXPECT_EQ(s.cursor_col(), 17);
    EXPECT_FALSE(s.ended());
}

}  // namespace
}  // namespace tallybox::testing
