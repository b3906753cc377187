/*
 * Plays the ADD command through a scripted session: keys are typed as a user would, then the
 * screen, the store and the number of beeps are compared with what is expected. Records count from
 * 1, and each is stored as its values with a ~ after every one. An addition runs until STOP, F10
 * or a full file ends it, so most tests finish with one of these before they look at the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

// The first screen line that reads text exactly, or 0.
int row_of(ScriptedSession& s, const std::string& text) {
    // Screen lines count from 1, which leaves 0 free to mean that no line matches. The whole line
    // must be equal, not just contain the text.
    for (int n = 1; n <= ScreenGrid::kRows; ++n)
        if (s.screen_line(n) == text) return n;
    return 0;
}

// One alphanumeric and one numeric field, the smallest file that shows both kinds of prompt.
ScriptedSession friends() { return ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "AGE,N"}); }

TEST(Add, ShowsTheWholeDialogueOfAnAddition) {
    auto s = friends();
    // The x meets the numeric field AGE and is refused with a beep; 42 is then typed on a line of
    // its own, without the prompt repeated. STOP comes at the first field of record 2, so one
    // record is added.
    s.type("ADD\r").type("SMITH\r").type("x\r").type("42\r").type("STOP\r");
    // The screen, line for line.
    // clang-format off
    EXPECT_EQ(s.screen_lines(1, 14), lines({"Begin entry; press <F10> or enter 'STOP' to end addition.",
                                            "( 1 )",
                                            "-----",
                                            "NAME      ,A: SMITH",
                                            "AGE       ,N: x",
                                            "** Enter NUMERIC information ONLY **",
                                            "42",
                                            "",
                                            "( 2 )",
                                            "-----",
                                            "NAME      ,A: STOP",
                                            "END OF ADDITION",
                                            " 1  RECORDS ADDED",
                                            "(COMMAND):"}))
        << s.screen_dump();
    // clang-format on
    EXPECT_EQ(s.store().records[1], "SMITH~42~");
    EXPECT_EQ(s.store().record_count, 1);
    EXPECT_TRUE(s.store().unsaved);
    EXPECT_EQ(s.beeps(), 1);
}

TEST(Add, StopWordOrF10AtTheFirstFieldAddsNothing) {
    for (bool f10 : {false, true}) {
        auto s = friends();
        s.type("ADD\r");
        if (f10)
            s.key(F10);
        else
            s.type("STOP\r");
        // F10 shows the word STOP at the prompt as if it had been typed, so both ways must give
        // the same three lines.
        EXPECT_EQ(s.screen_lines(4, 6), lines({"NAME      ,A: STOP", "END OF ADDITION", " 0  RECORDS ADDED"}))
            << s.screen_dump();
        EXPECT_EQ(s.store().record_count, 0);
        EXPECT_FALSE(s.store().unsaved) << "nothing was added, so nothing is unsaved";
    }
}

TEST(Add, StopWordDropsTheRecordUnderWayAndKeepsTheOthers) {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "CITY,A", "AGE,N"});
    s.add({{"A", "B", "1"}, {"C", "D", "2"}, {"E", "F", "3"}, {"G", "H", "4"}});
    // I, J, 5 complete record 5; K and L begin a sixth, which F10 cuts off at its AGE field.
    s.type("ADD\r").type("I\r").type("J\r").type("5\r").type("K\r").type("L\r").key(F10);
    EXPECT_EQ(s.screen_line(2), "( 5 )") << s.screen_dump();
    // The count is of this addition, 1, and not of the 5 records now in the file.
    EXPECT_EQ(s.screen_line(row_of(s, "END OF ADDITION") + 1), " 1  RECORDS ADDED");
    EXPECT_EQ(s.store().record_count, 5);
    // The last record from before must be untouched by the one stored after it.
    EXPECT_EQ(s.store().records[4], "G~H~4~");
    EXPECT_EQ(s.store().records[5], "I~J~5~");
    EXPECT_EQ(s.store().records[6], "") << "the dropped record's values are not stored";
}

struct NumericEntry {
    const char* typed;
    bool accepted;
};

class AddNumericField : public ::testing::TestWithParam<NumericEntry> {};

// The first character decides: "12ABC" passes for its 1, while " 5" fails for its blank. A numeric
// field can therefore hold values that plain_decimal refuses, and table_of then keeps the column
// as text.
TEST_P(AddNumericField, TestsOnlyTheFirstCharacter) {
    const NumericEntry& e = GetParam();
    auto s = ScriptedSession::new_file("T", {"COST,N"});
    // F10 ends the addition at record 2 when the value was taken, and at the repeated question
    // when it was refused.
    s.type("ADD\r").type(e.typed).type("\r").key(F10);
    if (e.accepted) {
        EXPECT_EQ(s.store().records[1], std::string(e.typed) + "~");
        EXPECT_EQ(s.screen_line(6), "( 2 )") << s.screen_dump();
        EXPECT_EQ(s.beeps(), 0);
    } else {
        EXPECT_EQ(s.screen_lines(5, 6), lines({"** Enter NUMERIC information ONLY **", "STOP"})) << s.screen_dump();
        EXPECT_EQ(s.store().record_count, 0);
        EXPECT_EQ(s.beeps(), 1);
    }
}

// The accepted values start with characters from the ASCII run ',' to '9'; '+' comes just before
// that run. An empty entry is refused here, and so is "stop", since the stop word is in capitals.
INSTANTIATE_TEST_SUITE_P(Values, AddNumericField,
                         ::testing::Values(NumericEntry{"-5", true}, NumericEntry{".5", true}, NumericEntry{",", true},
                                           NumericEntry{"/", true}, NumericEntry{"0", true},
                                           NumericEntry{"12ABC", true}, NumericEntry{"+5", false},
                                           NumericEntry{" 5", false}, NumericEntry{"$5", false},
                                           NumericEntry{"A1", false}, NumericEntry{"", false},
                                           NumericEntry{"stop", false}));

TEST(Add, AlphanumericFieldTakesAnyValueAndABlankForNothing) {
    auto s = ScriptedSession::new_file("T", {"A,A", "B,A"});
    // Two bare returns fill record 1 with one blank per field. In record 2 the lower-case stop is
    // an ordinary value, and the blanks around "x," are kept.
    s.type("ADD\r").type("\r\r").type("stop\r").type("  x, \r").key(F10);
    EXPECT_EQ(s.store().records[1], " ~ ~");
    EXPECT_EQ(s.store().records[2], "stop~  x, ~");
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Add, RefusesSeparatorAndQuoteAndAsksTheFieldAgain) {
    struct Case {
        const char* before;  // the values typed ahead of the refused one
        const char* typed;
        const char* retyped;
    };
    // The third case first fills NAME to reach the numeric AGE. Its "5~" would pass the test of
    // the first character, so the separator must be looked for as well.
    for (const Case& c : {Case{"", "AB~C", "OK"}, Case{"", "SAY \"HI\"", "OK"}, Case{"SMITH\r", "5~", "7"}}) {
        auto s = ScriptedSession::new_file("T", {"NAME,A", "AGE,N"});
        s.type("ADD\r").type(c.before).type(c.typed).type("\r").type(c.retyped).type("\r");
        const int row = row_of(s, "** ~ AND \" ARE NOT ALLOWED IN A VALUE **");
        ASSERT_NE(row, 0) << c.typed << "\n" << s.screen_dump();
        EXPECT_EQ(s.screen_line(row + 1), c.retyped) << "retyped at the start of the next line";
        // One beep for the refused value; the retyped one is taken without another.
        EXPECT_EQ(s.beeps(), 1);
    }
}

TEST(Add, RecordOf255CharactersIsStoredAndOneMoreIsEnteredAgain) {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "CITY,A"});
    const std::string first(200, 'A');
    // The separators count towards the length: 200 + 1 + 53 + 1 is 255, which fits. With 54 in the
    // second field it is 256, one too many.
    s.type("ADD\r").type(first + "\r").type(std::string(53, 'B') + "\r");
    s.type(first + "\r").type(std::string(54, 'B') + "\r");
    // The whole record is asked again from its first field, so X and Y both go into record 2.
    s.type("X\r").type("Y\r").key(F10);
    EXPECT_EQ(s.store().records[1], first + "~" + std::string(53, 'B') + "~");
    EXPECT_EQ(s.store().records[1].size(), 255u);
    EXPECT_EQ(s.store().records[2], "X~Y~");
    EXPECT_EQ(s.store().record_count, 2);
    const int row = row_of(s, "** RECORD LENGTH EXCEEDED; Re-enter RECORD **");
    ASSERT_NE(row, 0) << s.screen_dump();
    EXPECT_EQ(s.screen_lines(row + 1, row + 3), lines({"( 2 )", "-----", "NAME      ,A: X"}));
    // Unlike a refused value, a record that is too long gives its message without a beep.
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Add, FullFileEndsTheAdditionAtRecord301) {
    auto s = ScriptedSession::new_file("T", {"NAME,A"});
    // 300 records put the file one short of full, so the next one typed is the last it takes.
    s.add(std::vector<std::vector<std::string>>(300, {"R"}));
    s.type("ADD\r").type("LAST\r");
    const int row = row_of(s, "** FILE IS FULL: 301 RECORDS **");
    ASSERT_NE(row, 0) << s.screen_dump();
    // No STOP or F10 was typed: storing record 301 ends the addition by itself, and LAST still
    // counts as added.
    EXPECT_EQ(s.screen_lines(row - 2, row + 2), lines({"NAME      ,A: LAST", "", "** FILE IS FULL: 301 RECORDS **",
                                                       "END OF ADDITION", " 1  RECORDS ADDED"}));
    EXPECT_EQ(s.store().record_count, 301);
    EXPECT_EQ(s.store().records[301], "LAST~");

    // On a file already full, ADD ends before it shows a record number or asks for a field, and
    // nothing is added.
    s.type("ADD\r");
    EXPECT_EQ(s.screen_lines(1, 5),
              lines({"Begin entry; press <F10> or enter 'STOP' to end addition.", "** FILE IS FULL: 301 RECORDS **",
                     "END OF ADDITION", " 0  RECORDS ADDED", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 301);
}

TEST(Add, FileWithoutFieldsSaysSoAndReturns) {
    auto s = ScriptedSession::new_file("T", {});
    // Makes sure that the session really has a file without fields; otherwise the test would be of
    // an ordinary addition.
    ASSERT_EQ(s.store().field_count, 0);
    s.type("ADD\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"** THIS FILE HAS NO FIELDS **", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 0);
}

}  // namespace
}  // namespace tallybox::testing
