/*
 * Starts a session without a file and checks the opening screen and what each kind of key does at
 * the selection prompt. A key either ends the program, opens one of the two dialogues, or is
 * passed over and leaves the prompt waiting.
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
    // The raw row keeps its trailing blanks, which the trimmed comparison above cannot see.
    EXPECT_EQ(s.raw_line(21).substr(0, 18), "ENTER SELECTION:  ");
    EXPECT_EQ(s.cursor_row(), 20);
    EXPECT_EQ(s.cursor_col(), 17);
    EXPECT_FALSE(s.ended());
}

}  // namespace
}  // namespace tallybox::testing

namespace tallybox::testing {
namespace {

// The echo is checked only for keys that end the program; for the others it stays empty.
struct MenuKey {
    const char* name;
    std::vector<Key> keys;
    const char* echo;  // the selection line once a choice is accepted
    bool ends;
};

class MainMenu : public ::testing::TestWithParam<MenuKey> {};

TEST_P(MainMenu, KeyGivesChoice) {
    ScriptedSession s;
    s.keys(GetParam().keys);
    if (GetParam().ends) {
        ASSERT_TRUE(s.ended()) << s.screen_dump();
        EXPECT_EQ(s.run_end(), RunEnd::Normal);
        EXPECT_EQ(s.raw_line(21).substr(0, 20), GetParam().echo);
        EXPECT_EQ(s.screen_line(22), "PROGRAM ENDED");
    } else {
        // Choosing a new file replaces the menu with the title question, so there is no selection
        // line left to compare.
        ASSERT_FALSE(s.ended());
        EXPECT_EQ(s.screen_line(1), "Enter TITLE OF FILE?") << s.screen_dump();
    }
}

// Keys that are no digit count as 0 and end the program, as does F3 when it is empty. Digits above
// 2 are passed over, so in the run 5, 3, 9, 0 it is the final 0 that is echoed. F1 acts as a typed
// 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenu,
    ::testing::Values(MenuKey{"Zero", {Key::character('0')}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"Letter", {Key::character('x')}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"Enter", {Key::character('\r')}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"Space", {Key::character(' ')}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"EmptyF3", {F3}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"Arrow", {Key::special(KeyCode::Up)}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"PgUp", {Key::special(KeyCode::PageUp)}, "ENTER SELECTION:  0 ", true},
                      MenuKey{"DigitsAboveTwoIgnored",
                              {Key::character('5'), Key::character('3'), Key::character('9'), Key::character('0')},
                              "ENTER SELECTION:  0 ", true},
                      MenuKey{"One", {Key::character('1')}, "", false},
                      MenuKey{"F1", {F1}, "", false}),
    [](const auto& info) { return info.param.name; });

TEST(MainMenu, IgnoredDigitShowsNothing) {
    ScriptedSession s;
    // The prompt and cursor must look untouched, and the session must still be waiting for a
    // choice.
    s.type("7");
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.screen_line(21), "ENTER SELECTION:");
    EXPECT_EQ(s.cursor_col(), 17);
}

TEST(MainMenu, F2ChoosesLoading) {
    ScriptedSession s;
    // The function key needs no Enter after it; the load dialogue opens at once.
    s.key(F2);
    EXPECT_EQ(s.screen_line(4), "LOAD FROM DISK") << s.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
