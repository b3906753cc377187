/*
 * Checks the ways a program reads the keyboard: a whole line as typed, a line split into typed
 * items, and a single key. Scripted keys feed a console on fake devices, and the tests compare the
 * returned values with what the screen shows and the warnings given. Function keys type their
 * stored text into the same stream of characters, and what one input leaves over waits for the
 * next, so the order of the calls matters. Ctrl-C leaves line and item input as a Break exception,
 * but a single-key read returns it as a character.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "support/test_console.h"
#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

const Key kF1 = Key::function(1);
const Key kF2 = Key::function(2);
const Key kF10 = Key::function(10);

using Rig = TestConsole;

TEST(LineInput, ReturnsTheLineExactlyAsTyped) {
    Rig r{typed("  ,\"HI\"  \r")};
    EXPECT_EQ(r.kb().line_input("NAME: "), "  ,\"HI\"  ");
    EXPECT_EQ(r.line(1), "NAME:   ,\"HI\"");
    EXPECT_EQ(r.row(), 1);
    EXPECT_EQ(r.col(), 0);
    EXPECT_EQ(r.console.screen().column(), 0);
}

TEST(LineInput, EmptyLineAndPromptOnAnOpenLine) {
    Rig r{typed("\rX\r")};
    r.console.screen().text("AB", Sep::Join);
    EXPECT_EQ(r.kb().line_input(""), "");
    EXPECT_EQ(r.kb().line_input("Q"), "X");
    EXPECT_EQ(r.line(1), "AB");
    EXPECT_EQ(r.line(2), "QX");
}

TEST(LineInput, PromptIsWrittenWithoutTheItemFitRule) {
    Rig r{typed("Z\r")};
    r.console.screen().text("12345", Sep::Join);
    const std::string prompt(78, 'p');
    EXPECT_EQ(r.kb().line_input(prompt), "Z");
    EXPECT_EQ(r.line(1), "12345" + std::string(75, 'p'));
    EXPECT_EQ(r.line(2), "pppZ");
}

// Keeps the first screen line as it was each time the screen was shown.
struct SnapshotDisplay : Display {
    void show(const ScreenGrid& grid) override { seen.push_back(grid.trimmed_line(1)); }
    void beep() override {}
    void warning() override {}
    std::vector<std::string> seen;
};

// A console on the snapshot display and the given keys.
struct SnapshotRig {
    explicit SnapshotRig(KeySource& keys) : console{Devices{display, keys, printer, clock, files}} {}
    SnapshotDisplay display;
    CapturedPrinter printer;
    FixedClock clock;
    MemoryFiles files;
    // Declared last, so the devices above exist before the console is built on them and are
    // destroyed after it.
    Console console;
};

TEST(LineInput, ScreenIsShownBeforeEachKeyIsAwaited) {
    ScriptKeys keys{typed("AB\r")};
    SnapshotRig r{keys};
    r.console.keyboard().line_input("NAME? ");
    // Three keys give three showings, Enter included, as the screen is shown before a key is read
    // and not after.
    EXPECT_EQ(r.display.seen, (std::vector<std::string>{"NAME?", "NAME? A", "NAME? AB"}));
}

// Keys typed ahead, already waiting when the next is asked for, are
// answered before the screen is shown again: it is shown once they are all
// taken, as the last left it.
TEST(LineInput, KeysTypedAheadAreAnsweredBeforeTheScreenIsShown) {
    struct TypedAhead : ScriptKeys {
        using ScriptKeys::ScriptKeys;
        // Says yes twice, as waiting goes from 2 to 0, and no from then on. Nothing is shown
        // before A and B; the first showing comes before Enter, with both letters in place.
        bool key_waiting() override { return waiting-- > 0; }
        int waiting = 2;  // "A" and "B" have come by the time the prompt is drawn
    };
    TypedAhead keys{typed("AB\rC\r")};
    SnapshotRig r{keys};
    EXPECT_EQ(r.console.keyboard().line_input("NAME? "), "AB");
    EXPECT_EQ(r.console.keyboard().line_input("NEXT? "), "C");
    EXPECT_EQ(r.display.seen, (std::vector<std::string>{"NAME? AB", "NAME? AB", "NAME? AB"}));
}

TEST(ItemInput, RefusedLineShowsRedoAndAsksAgain) {
    Rig r{typed("12x\r7\r")};
    EXPECT_EQ(r.kb().input_integer("AGE"), 7);
    EXPECT_EQ(r.line(1), "AGE? 12x");
    EXPECT_EQ(r.line(2), "?Redo from start");
    EXPECT_EQ(r.line(3), "AGE? 7");
    EXPECT_EQ(r.row(), 3);
    EXPECT_EQ(r.col(), 0);
    EXPECT_EQ(r.display.beeps, 0);
    EXPECT_EQ(r.display.warnings, 0);
}

TEST(ItemInput, OverflowThenRedo) {
    Rig r{typed("40000\r-32768\r")};
    EXPECT_EQ(r.kb().input_integer(""), -32768);
    EXPECT_EQ(r.line(1), "? 40000");
    EXPECT_EQ(r.line(2), "Overflow");
    EXPECT_EQ(r.line(3), "?Redo from start");
    EXPECT_EQ(r.line(4), "? -32768");
}

TEST(ItemInput, RedoAfterAPromptLeftOpen) {
    // The question stands after other text on the line; the refusal still
    // gets a line of its own.
    Rig r{typed("A,B\r\"A,B\"\r")};
    r.console.screen().text("NAME", Sep::Zone);
    EXPECT_EQ(r.kb().input_text("TEXT"), "A,B");
    EXPECT_EQ(r.line(1), "NAME          TEXT? A,B");
    EXPECT_EQ(r.line(2), "?Redo from start");
    EXPECT_EQ(r.line(3), "TEXT? \"A,B\"");
}

// Values from a refused line must not leak into the result: the 7 of the first line and the 1 and
// 2 of the second are dropped, and the lone comma gives two zeros.
TEST(ItemInput, OnlyTheAcceptedLineGivesValues) {
    Rig r{typed("7,x\r1,2,3\r,\r")};
    auto values = r.kb().item_input("", {ItemType::Integer, ItemType::Integer});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(std::get<std::int16_t>(values[0]), 0);
    EXPECT_EQ(std::get<std::int16_t>(values[1]), 0);
    EXPECT_EQ(r.line(2), "?Redo from start");
    EXPECT_EQ(r.line(4), "?Redo from start");
    EXPECT_EQ(r.line(5), "? ,");
}

TEST(ItemInput, TwoTextsTrimmed) {
    Rig r{typed(" Smith , John \r")};
    auto values = r.kb().item_input("NAME", {ItemType::Text, ItemType::Text});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(std::get<std::string>(values[0]), "Smith");
    EXPECT_EQ(std::get<std::string>(values[1]), "John");
}

TEST(FunctionKeys, StringIsCutTo15Characters) {
    Rig r{std::vector<Key>{kF1} + typed("\r")};
    // 19 letters are given; the 15 that are kept end at O, both when read back and when typed by
    // the key.
    r.kb().set_function_key(1, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(r.kb().function_key(1), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.kb().line_input(""), "ABCDEFGHIJKLMNO");
}

TEST(FunctionKeys, Code13InTheStringActsAsEnter) {
    Rig r{typed("X") + std::vector<Key>{kF10}};
    r.kb().set_function_key(10, "STOP\r");
    EXPECT_EQ(r.kb().line_input("? "), "XSTOP");
    EXPECT_EQ(r.line(1), "? XSTOP");
    EXPECT_EQ(r.row(), 1);
    EXPECT_EQ(r.display.warnings, 0);
}

// One press types AB, Enter, CD, Enter, E. The first input stops at the first Enter; the rest is
// used up in order, C by the single-key read, D and its Enter by the text input, and E joins the Q
// typed afterwards.
TEST(FunctionKeys, TextAfterEnterStaysPendingForTheNextInputs) {
    Rig r{std::vector<Key>{kF1} + typed("Q\r")};
    r.kb().set_function_key(1, "AB\rCD\rE");
    EXPECT_EQ(r.kb().line_input(""), "AB");
    r.kb().set_function_key(1, "");  // what is pending is already typed
    EXPECT_EQ(r.kb().key_input(), 'C');
    EXPECT_EQ(r.kb().input_text(""), "D");
    EXPECT_EQ(r.kb().line_input(""), "EQ");
}

// Left puts the cursor on Z and Insert makes room there, so the key's text goes in before Z and
// does not replace it.
TEST(FunctionKeys, PressedInsideALineTypeAtTheCursor) {
    Rig r{typed("AZ") + std::vector<Key>{Key::special(KeyCode::Left), Key::special(KeyCode::Insert), kF2} +
          typed("\r")};
    r.kb().set_function_key(2, "123");
    EXPECT_EQ(r.kb().line_input(""), "A123Z");
}

// A key that was not set and one that was cleared count alike as empty, which gives one warning
// for each press.
TEST(FunctionKeys, EmptyKeyInLineInputWarnsAndChangesNothing) {
    Rig r{typed("AB") + std::vector<Key>{kF2, kF10} + typed("C\r")};
    r.kb().set_function_key(10, "X");
    r.kb().set_function_key(10, "");  // cleared again
    EXPECT_EQ(r.kb().line_input(""), "ABC");
    EXPECT_EQ(r.display.warnings, 2);
}

TEST(FunctionKeys, EmptyKeyInItemInputWarns) {
    Rig r{typed("5") + std::vector<Key>{kF1} + typed("\r")};
    EXPECT_EQ(r.kb().input_integer(""), 5);
    EXPECT_EQ(r.display.warnings, 1);
}

TEST(FunctionKeys, KeyNumbersOutsideOneToTenAreIgnored) {
    // No keys are scripted, as nothing here reads one; the loop shows that neither call spilled
    // into a valid key's text.
    Rig r{{}};
    r.kb().set_function_key(0, "A");
    r.kb().set_function_key(11, "B");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(r.kb().function_key(n), "") << n;
}

TEST(KeyInput, GivesTheCharacterAsTypedAndShowsNothing) {
    Rig r{typed("a\r") + std::vector<Key>{Key::special(KeyCode::Up), Key::special(KeyCode::Left),
                                          Key::special(KeyCode::Home), Key::special(KeyCode::Delete), kF2,
                                          Key::character(kCtrlC), Key::character(kEscape)}};
    r.console.screen().text("MENU:", Sep::Join);
    EXPECT_EQ(r.kb().key_input(), 'a');
    EXPECT_EQ(r.kb().key_input(), 13);
    // The four editing keys and the empty F2 have no character to give and return 0. Unlike in
    // line input, the empty function key causes no warning here.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.kb().key_input(), 0) << i;
    EXPECT_EQ(r.kb().key_input(), 3);
    EXPECT_EQ(r.kb().key_input(), 27);
    EXPECT_EQ(r.line(1), "MENU:");
    EXPECT_EQ(r.row(), 0);
    EXPECT_EQ(r.col(), 5);
    EXPECT_EQ(r.display.warnings, 0);
}

// "1" is used up by a single read, so F2 is the next key taken; the rest of its text then starts
// the line input ahead of the typed Enter.
TEST(KeyInput, FunctionKeyGivesItsFirstCharacterAndLeavesTheRestPending) {
    Rig r{std::vector<Key>{kF1, kF2} + typed("\r")};
    r.kb().set_function_key(1, "1");
    r.kb().set_function_key(2, "YES");
    EXPECT_EQ(r.kb().key_input(), '1');
    EXPECT_EQ(r.kb().key_input(), 'Y');
    EXPECT_EQ(r.kb().line_input(""), "ES");
}

// The letters typed so far are given up with the line: the exception leaves the call, so no
// partial text is returned.
TEST(Break, CtrlCInLineInputEndsTheInput) {
    Rig r{typed("AB") + std::vector<Key>{Key::character(kCtrlC)}};
    EXPECT_THROW(r.kb().line_input("? "), Break);
}

TEST(Break, CtrlCInItemInputEndsTheInputEvenAfterARefusal) {
    Rig r{typed("x\r") + std::vector<Key>{Key::character(kCtrlC)}};
    EXPECT_THROW(r.kb().input_integer(""), Break);
    EXPECT_EQ(r.line(2), "?Redo from start");
}

// Line index (1-based) of the first screen line that starts with text, or 0.
int find_line(ScriptedSession& s, std::string_view text) {
    for (int n = 1; n <= ScreenGrid::kRows; ++n)
        if (s.screen_line(n).starts_with(text)) return n;
    return 0;
}

TEST(Break, CtrlCAtTheCommandPromptEndsTheProgram) {
    ScriptedSession s = ScriptedSession::new_file("T", {"NAME,A"});
    s.type("LIS").key(Key::character(kCtrlC));
    ASSERT_TRUE(s.ended()) << s.screen_dump();
    EXPECT_EQ(s.run_end(), RunEnd::Break);
    // The prompt's row depends on what the session wrote before it, so it is searched for. LIS had
    // no Enter, and the message still gets a line of its own below it.
    int prompt = find_line(s, "(COMMAND): LIS");
    ASSERT_GT(prompt, 0) << s.screen_dump();
    EXPECT_EQ(s.screen_line(prompt + 1), "*Break*");
}

}  // namespace
}  // namespace tallybox::testing
