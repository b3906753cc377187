/*
 * Pages back with PgUp and PgDn through lines that have left the screen and checks that the live
 * screen survives it. The shown_ calls read what the user sees, history included, while the
 * screen_ calls read the live screen underneath, which paging must not alter. Most tests list
 * forty records, far more than fit, page up until record 1 appears, and then return with PgDn or
 * by typing on. Paging works where a line is being typed, but a question answered by a single key
 * treats PgUp as an ordinary key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

const Key kPgUp = Key::special(KeyCode::PageUp);
const Key kPgDn = Key::special(KeyCode::PageDown);

// A file of 40 records: NAME is "NAME n", CITY "CITY n" with a box-drawing
// character of code page 437 in it.
ScriptedSession forty_records() {
    auto s = ScriptedSession::new_file("FORTY", {"NAME,A", "CITY,A"});
    std::vector<std::vector<std::string>> records;
    for (int n = 1; n <= 40; ++n) records.push_back({"NAME " + std::to_string(n), "CITY \xB3" + std::to_string(n)});
    return s.add(records);
}

// Takes the bottom row too, so a leftover history line there makes the comparison with the live
// screen fail.
std::vector<std::string> shown_screen(ScriptedSession& s) {
    std::vector<std::string> screen;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) screen.push_back(s.shown_line(n));
    return screen;
}

std::string shown_dump(ScriptedSession& s) {
    std::string dump;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) {
        std::string line = s.shown_line(n);
        // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        dump += std::to_string(n) + "|" + line.erase(line.find_last_not_of(' ') + 1) + "\n";
    }
    return dump;
}

// The shown line that starts with text, or 0.
int shown_row_of(ScriptedSession& s, const std::string& text) {
    // Stops above the bottom row, where the history line stands. A result of 0 means not found, so
    // callers must check it before using it as a row.
    for (int n = 1; n <= ScreenGrid::kScrollRows; ++n)
        if (s.shown_line(n).rfind(text, 0) == 0) return n;
    return 0;
}

// Pages up until "( 1 )" shows; the number of pages, or 0 when it never does.
int page_up_to_record_one(ScriptedSession& s) {
    // A key is pressed before each look, so the result is at least 1 on success. The limit of 20
    // turns a record that never appears into a failed assertion instead of an endless loop.
    for (int pages = 1; pages <= 20; ++pages) {
        s.key(kPgUp);
        if (shown_row_of(s, "( 1 )") != 0) return pages;
    }
    return 0;
}

// The four lines of record 1 from the page where "( 1 )" shows on, read on
// into the next page when the record straddles two.
std::vector<std::string> record_one_as_paged(ScriptedSession& s) {
    // Needs "( 1 )" on the screen, since row 0 would be read otherwise. If it stands on row 23 of
    // 24, two lines come from this page and two from rows 1 and 2 of the next, which relies on
    // pages that don't overlap.
    std::vector<std::string> record;
    for (int n = shown_row_of(s, "( 1 )"); n <= ScreenGrid::kScrollRows && record.size() < 4; ++n)
        record.push_back(s.shown_line(n));
    if (record.size() < 4) s.key(kPgDn);
    for (int n = 1; record.size() < 4; ++n) record.push_back(s.shown_line(n));
    return record;
}

// shown_line keeps the blanks up to the full width, so expected texts are filled up to match.
std::string padded(std::string text) {
    text.resize(ScreenGrid::kColumns, ' ');
    return text;
}

TEST(HistoryPaging, PgUpReachesTheFirstRecordOfAListingAsItWasShown) {
    auto s = forty_records();
    s.type("LIST\rA\r");
    ASSERT_EQ(s.screen_line(24), "(COMMAND):") << s.screen_dump();
    ASSERT_GT(page_up_to_record_one(s), 0) << shown_dump(s);
    EXPECT_EQ(s.shown_line(shown_row_of(s, "( 1 )") - 1), padded("Enter MODE: A(ALL), O(ONE), R(RANGE) A"))
        << "LIST's record 1, not ADD's";
    EXPECT_EQ(s.shown_line(25).substr(0, 18), "-- history: lines ");
    EXPECT_FALSE(s.cursor_shown());
    EXPECT_EQ(s.screen_line(24), "(COMMAND):") << "the live screen stays as it was";
    EXPECT_EQ(s.screen_line(25), "");
    // A record takes three lines here, so the fourth is the heading of record 2. The literal is
    // split after \xB3 because a hex escape takes in every hex digit that follows, and the 1 would
    // become part of it.
    EXPECT_EQ(record_one_as_paged(s), lines({padded("( 1 )"), padded("NAME      ,A: NAME 1"),
                                             padded("CITY      ,A: CITY \xB3" "1"), padded("( 2 )")}))
        << shown_dump(s);
}

TEST(HistoryPaging, PgDnPagesReturnToTheLiveScreenByteForByte) {
    auto s = forty_records();
    // Leaves a half-typed command at the prompt, so coming back must restore the typed text and
    // the cursor as well as the listing.
    s.type("LIST\rA\rLI");
    const std::vector<std::string> live = shown_screen(s);
    const int row = s.cursor_row(), col = s.cursor_col();
    const int pages = page_up_to_record_one(s);
    ASSERT_GT(pages, 1);
    EXPECT_NE(shown_screen(s), live);
    // Counted after paging up, so the loop below proves that none of the PgDn presses back to the
    // live screen warns. Only the extra press after it may.
    const int warnings = s.warnings();
    for (int i = 0; i < pages; ++i) s.key(kPgDn);
    EXPECT_EQ(shown_screen(s), live);
    EXPECT_TRUE(s.cursor_shown());
    EXPECT_EQ(s.cursor_row(), row);
    EXPECT_EQ(s.cursor_col(), col);
    EXPECT_EQ(s.warnings(), warnings);
    s.key(kPgDn);
    EXPECT_EQ(s.warnings(), warnings + 1) << "PgDn on the live screen warns, as before";
    EXPECT_EQ(shown_screen(s), live);
}

TEST(HistoryPaging, AnotherKeyReturnsToTheLiveScreenAndActsThere) {
    auto s = forty_records();
    s.type("LIST\rA\rLI");
    page_up_to_record_one(s);
    s.type("S");
    EXPECT_EQ(s.shown_line(24), padded("(COMMAND): LIS"));
    EXPECT_EQ(s.shown_line(25), padded(""));
    EXPECT_TRUE(s.cursor_shown());
    // "(COMMAND): LIS" fills 14 cells and columns count from 0, so 14 is the cell just after the
    // S.
    EXPECT_EQ(s.cursor_col(), 14);
    // Pages away once more in the middle of the word. The T must complete LIST, or the questions
    // below would not appear.
    s.key(kPgUp).type("T\rO\r7\r");
    EXPECT_EQ(s.screen_lines(2, 5), lines({"Enter MODE: A(ALL), O(ONE), R(RANGE) O", "WHICH ONE? 7", "( 7 )",
                                           "NAME      ,A: NAME 7"}))
        << s.screen_dump();
}

TEST(HistoryPaging, AListingIsStillReachableAfterTheNextCommandClearedTheScreen) {
    auto s = forty_records();
    s.type("LIST\rA\r").type("SEARCH\r1\rN").type("NAME 4\r");
    ASSERT_EQ(s.screen_line(8), "( 4 )") << s.screen_dump();
    ASSERT_GT(page_up_to_record_one(s), 0) << shown_dump(s);
    EXPECT_EQ(record_one_as_paged(s)[1], padded("NAME      ,A: NAME 1"));
}

TEST(HistoryPaging, PagesAtAnItemInputQuestionToo) {
    auto s = forty_records();
    s.type("LIST\rR\r3");
    ASSERT_GT(page_up_to_record_one(s), 0) << shown_dump(s);
    // The 3 typed before paging must still be in the answer, so that the 9 makes it 39.
    s.type("9\r40\r");
    EXPECT_EQ(s.screen_lines(3, 5), lines({"Enter LOWER BOUND ? 39", "Enter UPPER BOUND ? 40", "( 39 )"}))
        << s.screen_dump();
}

TEST(HistoryPaging, AKeyInputQuestionTakesPgUpAsAKeyWithoutACharacter) {
    auto s = forty_records();
    // The Y/N question reads one key without Enter, so there is no line being typed and PgUp must
    // not open the history.
    s.type("LIST\rA\r").type("SEARCH\r1\r").key(kPgUp);
    EXPECT_EQ(s.shown_line(25), padded(""));
    EXPECT_TRUE(s.cursor_shown());
    EXPECT_EQ(s.screen_lines(6, 7), lines({"DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N)", ""}))
        << "passed over like every key but Y and N\n" << s.screen_dump();
    s.type("N");
    EXPECT_EQ(s.screen_line(7), "Enter EXPRESSION to be compared") << s.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
