/*
 * Feeds scripts of key presses to the console's line input and compares the returned string, the
 * screen, the cursor and the count of warnings with worked-out results. A Rig takes its whole
 * script when it is built, and each input() goes on reading where the last one stopped, so one
 * script can hold several lines. A script without a final Enter ends in KeysExhausted, which
 * leaves the screen as it stood in the middle of the edit.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

using ::tallybox::testing::operator+;
// Without the using-declaration above, this overload would hide the one of the enclosing namespace
// from unqualified lookup. With both visible, a script can mix keys and plain text in one chain of
// +.
std::vector<Key> operator+(std::vector<Key> a, std::string_view text) { return a + typed(text); }

const Key kLeft = Key::special(KeyCode::Left);
const Key kRight = Key::special(KeyCode::Right);
const Key kEnd = Key::special(KeyCode::End);
const Key kCtrlEnd = Key::special(KeyCode::CtrlEnd);
const Key kDelete = Key::special(KeyCode::Delete);
const Key kInsert = Key::special(KeyCode::Insert);
const Key kBack = Key::character(kBackspace);
const Key kEsc = Key::character(kEscape);
const Key kTabKey = Key::character(kTab);

struct Rig : TestConsole {
    using TestConsole::TestConsole;
    std::string input(std::string_view prompt = "") { return kb().line_input(prompt); }
};

struct EditCase {
    const char* name;
    std::vector<Key> keys;  // Enter is added at the end
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase; a failed case then shows its name instead of a dump.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, GivesTheEditedLineAndShowsIt) {
    const EditCase& c = GetParam();
    Rig r{c.keys + "\r"};
    EXPECT_EQ(r.input("> "), c.text);
    // line() gives a row without its trailing blanks, so the expected text must lose its own
    // before the comparison.
    EXPECT_EQ(r.line(1), "> " + c.text.substr(0, c.text.find_last_not_of(' ') + 1));
    EXPECT_EQ(r.display.warnings, 0);
}

// The insert cases are chosen so that the wrong state gives another string. In RightEndsInsert the
// cursor goes from B to C and X replaces C: ABXD, where insert state would give ABXCD. In
// InsertSurvivesDelete C is deleted and X goes in before D, where overwriting would give ABX.
INSTANTIATE_TEST_SUITE_P(
    Keys, Editing,
    ::testing::Values(
        EditCase{"Overwrite", typed("ABC") + std::vector{kLeft, kLeft} + "X", "AXC"},
        EditCase{"OverwritePastTheEndAppends", typed("ABC") + std::vector{kLeft} + "XYZ", "ABXYZ"},
        EditCase{"Insert", typed("ABC") + std::vector{kLeft, kLeft, kInsert} + "XY", "AXYBC"},
        EditCase{"InsertTwiceIsOverwrite", typed("ABC") + std::vector{kLeft, kLeft, kInsert, kInsert} + "X", "AXC"},
        EditCase{"LeftEndsInsert", typed("ABC") + std::vector{kLeft, kInsert, kLeft} + "X", "AXC"},
        EditCase{"RightEndsInsert", typed("ABCD") + std::vector{kLeft, kLeft, kLeft, kInsert, kRight} + "X",
                 "ABXD"},
        EditCase{"InsertSurvivesDelete", typed("ABCD") + std::vector{kLeft, kLeft, kInsert, kDelete} + "X",
                 "ABXD"},
        EditCase{"LeftStopsAtTheStart", typed("AB") + std::vector{kLeft, kLeft, kLeft} + "X", "XB"},
        EditCase{"RightStopsAtTheEnd", typed("AB") + std::vector{kLeft, kRight, kRight, kRight} + "X", "ABX"},
        EditCase{"Backspace", typed("ABC") + std::vector{kBack}, "AB"},
        EditCase{"BackspaceInside", typed("ABC") + std::vector{kLeft, kBack}, "AC"},
        EditCase{"BackspaceAtTheStart", typed("AB") + std::vector{kLeft, kLeft, kBack} + "X", "XB"},
        EditCase{"EscapeErasesTheLine", typed("ABC") + std::vector{kLeft, kEsc} + "D", "D"},
        EditCase{"EscapeEndsInsert", typed("AB") + std::vector{kInsert, kEsc} + "XYZ" + std::vector{kLeft, kLeft} +
                                         "Q",
                 "XQZ"},
        EditCase{"Delete", typed("ABC") + std::vector{kLeft, kLeft, kDelete}, "AC"},
        EditCase{"DeleteAtTheEnd", typed("ABC") + std::vector{kDelete}, "ABC"},
        EditCase{"End", typed("ABC") + std::vector{kLeft, kLeft, kEnd} + "D", "ABCD"},
        EditCase{"CtrlEndErasesToTheEnd", typed("ABCDE") + std::vector{kLeft, kLeft, kLeft, kCtrlEnd} + "X",
                 "ABX"},
        EditCase{"CtrlEndAtTheEnd", typed("AB") + std::vector{kCtrlEnd}, "AB"},
        // The prompt "> " puts the line at column 3: blanks up to column 9.
        EditCase{"TabToTheNextStop", typed("AB") + std::vector{kTabKey} + "C", "AB    C"},
        EditCase{"TabFromAStop", typed("ABCDEF") + std::vector{kTabKey} + "G", "ABCDEF        G"},
        EditCase{"TabInsertsInOverwriteState", typed("ABCD") + std::vector{kLeft, kLeft, kLeft, kTabKey},
                 "A     BCD"},
        EditCase{"EnterWithTheCursorInside", typed("ABC") + std::vector{kLeft, kLeft}, "ABC"}));

TEST(LineEditor, ErasedCharactersLeaveTheScreen) {
    Rig r{typed("ABCDEF") + std::vector{kLeft, kLeft, kLeft, kCtrlEnd} + "\r" + "GHIJ" + std::vector{kEsc} + "K\r" +
          "MNOP" + std::vector{kLeft, kLeft, kBack, kDelete} + "\r"};
    EXPECT_EQ(r.input("? "), "ABC");
    EXPECT_EQ(r.input("? "), "K");
    EXPECT_EQ(r.input("? "), "MP");
    EXPECT_EQ(r.console.grid().line(1), "? ABC" + std::string(75, ' '));
    EXPECT_EQ(r.console.grid().line(2), "? K" + std::string(77, ' '));
    EXPECT_EQ(r.console.grid().line(3), "? MP" + std::string(76, ' '));
}

TEST(LineEditor, TabStopsCountScreenColumns) {
    // Stops lie at columns 9, 17 and 25. The first Tab fills columns 10 to 16, A stands in 17, and
    // the second Tab fills 18 to 24. Counted from the start of the line, the first Tab would give
    // 8 blanks.
    Rig r{std::vector{kTabKey} + "A" + std::vector{kTabKey} + "\r"};
    r.console.screen().text("123456789", Sep::Join);  // the line starts at column 10
    EXPECT_EQ(r.input(), std::string(7, ' ') + "A" + std::string(7, ' '));
}

TEST(LineEditor, EveryLineStartsInOverwriteState) {
    // Insert is still on when the first Enter comes; carried over, it would make the second line
    // AXBC.
    Rig r{std::vector{kInsert} + "A\r" + "ABC" + std::vector{kLeft, kLeft} + "X\r"};
    EXPECT_EQ(r.input(), "A");
    EXPECT_EQ(r.input(), "AXC");
}

class RefusedKey : public ::testing::TestWithParam<KeyCode> {};

TEST_P(RefusedKey, WarnsAndChangesNothing) {
    // The refused key comes with the cursor on B. X then replaces B, so AX shows that cursor and
    // text stayed as they were.
    Rig r{typed("AB") + std::vector{kLeft, Key::special(GetParam())} + "X\r"};
    EXPECT_EQ(r.input(), "AX");
    EXPECT_EQ(r.display.warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, RefusedKey,
                         ::testing::Values(KeyCode::Up, KeyCode::Down, KeyCode::Home, KeyCode::CtrlHome,
                                           KeyCode::CtrlLeft, KeyCode::CtrlRight, KeyCode::CtrlEnter));

TEST(LineEditor, HoldsAtMost255Characters) {
    const std::string full(255, 'x');
    // Warnings add up over the three lines. In the second, y is refused in insert state; the next
    // Insert returns to overwriting, and z replaces the last x, which needs no room. In the third,
    // a is the 255th character and b is one too many.
    Rig r{typed(full) + "y\r" + typed(full) + std::vector{kLeft, kInsert} + "y" + std::vector{kInsert} + "z\r" +
          typed(std::string(254, 'x')) + "ab\r"};
    EXPECT_EQ(r.input(), full);
    EXPECT_EQ(r.display.warnings, 1);
    // Insert state in a full line is refused too; overwriting still works.
    EXPECT_EQ(r.input(), std::string(254, 'x') + "z");
    EXPECT_EQ(r.display.warnings, 2);
    EXPECT_EQ(r.input(), std::string(254, 'x') + "a");
    EXPECT_EQ(r.display.warnings, 3);
}

TEST(LineEditor, LongLineRunsOverSeveralScreenLines) {
    const std::string text(100, 'w');
    Rig r{typed(text) + "\r"};
    EXPECT_EQ(r.input("? "), text);
    EXPECT_EQ(r.line(1), "? " + text.substr(0, 78));
    EXPECT_EQ(r.line(2), text.substr(78));
    EXPECT_EQ(r.row(), 2);
    EXPECT_EQ(r.col(), 0);
}

TEST(LineEditor, EditingInsideAWrappedLine) {
    std::string text(90, 'a');
    // 20 steps back from 90 put the cursor at index 70, on the first screen line. Inserting B
    // pushes a character over the wrap, and End has to cross it to append C.
    Rig r{typed(text) + std::vector<Key>(20, kLeft) + std::vector{kInsert} + "B" + std::vector{kEnd} + "C\r"};
    text.insert(70, "B");
    text += "C";
    EXPECT_EQ(r.input(""), text);
    EXPECT_EQ(r.line(1), text.substr(0, 80));
    EXPECT_EQ(r.line(2), text.substr(80));
}

TEST(LineEditor, InputOnLine24ScrollsTheScreen) {
    const std::string text(100, 'w');
    Rig r{typed(text) + "\r"};
    for (int i = 1; i <= 23; ++i) r.console.screen().text("L" + std::to_string(i));
    ASSERT_EQ(r.row(), 23);
    EXPECT_EQ(r.input("? "), text);
    // The line took lines 23 and 24 after one scroll; Enter scrolled once more.
    EXPECT_EQ(r.line(1), "L3");
    EXPECT_EQ(r.line(21), "L23");
    EXPECT_EQ(r.line(22), "? " + text.substr(0, 78));
    EXPECT_EQ(r.line(23), text.substr(78));
    EXPECT_EQ(r.line(24), "");
    EXPECT_EQ(r.console.grid().line(25), std::string(80, ' '));
    EXPECT_EQ(r.row(), 23);
    EXPECT_EQ(r.col(), 0);
}

TEST(LineEditor, EscapeAfterScrollingReturnsToTheStartOfTheInput) {
    Rig r{typed(std::string(100, 'w')) + std::vector{kEsc} + "OK\r"};
    for (int i = 1; i <= 23; ++i) r.console.screen().text("L" + std::to_string(i));
    EXPECT_EQ(r.input("? "), "OK");
    // The screen stays scrolled; the erased second line is blank again.
    EXPECT_EQ(r.line(22), "L23");
    EXPECT_EQ(r.line(23), "? OK");
    EXPECT_EQ(r.line(24), "");
    EXPECT_EQ(r.row(), 23);
}

TEST(LineEditor, CursorFollowsTheEditingPosition) {
    Rig r{typed("ABCDE") + std::vector{kLeft, kLeft}};
    EXPECT_THROW(r.input("? "), KeysExhausted);
    EXPECT_EQ(r.row(), 0);
    EXPECT_EQ(r.col(), 5);
}

TEST(LineEditor, LongestLineOnLine24) {
    const std::string text(255, 'm');
    Rig r{typed(text) + std::vector<Key>(200, kLeft)};
    for (int i = 1; i <= 23; ++i) r.console.screen().text("L" + std::to_string(i));
    EXPECT_THROW(r.input("? "), KeysExhausted);
    // Prompt and line take 257 cells, lines 21 to 24: the screen scrolled three times.
    EXPECT_EQ(r.line(20), "L23");
    EXPECT_EQ(r.line(21), "? " + text.substr(0, 78));
    EXPECT_EQ(r.line(24), text.substr(238));
    EXPECT_EQ(r.console.grid().line(25), std::string(80, ' '));
    EXPECT_EQ(r.row(), 20);  // 55 characters in: column 58 of line 21
    EXPECT_EQ(r.col(), 57);
}

TEST(LineEditor, CursorOnAWrappedLineAndAfterEnter) {
    Rig r{typed(std::string(100, 'w')) + std::vector<Key>(30, kLeft)};
    EXPECT_THROW(r.input("? "), KeysExhausted);
    EXPECT_EQ(r.row(), 0);
    EXPECT_EQ(r.col(), 72);

    // Enter on the first of two screen lines has to go below the last one, or later output would
    // overwrite the rest of the typed text.
    Rig done{typed(std::string(100, 'w')) + std::vector<Key>(30, kLeft) + "\r"};
    done.input("? ");
    EXPECT_EQ(done.row(), 2);
    EXPECT_EQ(done.col(), 0);
}

TEST(LineEditor, PromptFillingLine24) {
    Rig r{typed("AB\r")};
    for (int i = 1; i <= 23; ++i) r.console.screen().text("L" + std::to_string(i));
    EXPECT_EQ(r.input(std::string(80, 'p')), "AB");
    EXPECT_EQ(r.line(22), std::string(80, 'p'));
    EXPECT_EQ(r.line(23), "AB");
    EXPECT_EQ(r.line(24), "");
    EXPECT_EQ(r.row(), 23);
    EXPECT_EQ(r.col(), 0);
}

TEST(LineEditor, TabNearTheLimitFillsOnlyTheRoomLeft) {
    // After 253 characters the cursor is in column 14 of the fourth line, 3 blanks before the stop
    // at column 17. Only 2 fit, without a warning; the second Tab finds no room and warns.
    Rig r{typed(std::string(253, 't')) + std::vector{kTabKey, kTabKey} + "\r"};
    EXPECT_EQ(r.input(), std::string(253, 't') + "  ");
    EXPECT_EQ(r.display.warnings, 1);
}

TEST(LineEditor, LineEndingInColumn80IsFollowedDirectlyByTheNextLine) {
    const std::string text(78, 'e');
    // Prompt and text fill exactly 80 columns, so the cursor is already on the next line when
    // Enter comes. Enter must not move it again, or an empty line would stand before NEXT.
    Rig r{typed(text) + "\r" + typed(text) + "\r"};
    EXPECT_EQ(r.input("? "), text);
    EXPECT_EQ(r.row(), 1);
    EXPECT_EQ(r.col(), 0);
    r.console.screen().text("NEXT");
    EXPECT_EQ(r.line(1), "? " + text);
    EXPECT_EQ(r.line(2), "NEXT");

    for (int i = 3; i <= 23; ++i) r.console.screen().text("L" + std::to_string(i));
    ASSERT_EQ(r.row(), 23);
    EXPECT_EQ(r.input("? "), text);  // on line 24: the cursor's move to the next line scrolls
    EXPECT_EQ(r.line(23), "? " + text);
    EXPECT_EQ(r.line(24), "");
    EXPECT_EQ(r.row(), 23);
    EXPECT_EQ(r.col(), 0);
}

TEST(LineEditor, NextOutputFollowsTheTypedLine) {
    Rig r{typed("ABC\r")};
    r.input("? ");
    r.console.screen().text("DONE");
    EXPECT_EQ(r.line(1), "? ABC");
    EXPECT_EQ(r.line(2), "DONE");
}

}  // namespace
}  // namespace tallybox::testing
