/*
 * Runs the DUP dialogue, which asks for a record, a confirmation and a number of copies, and
 * checks that the copies land after the last record. The numbers end with Enter, while Y and N act
 * as single keys. Most tests type through a ScriptedSession; the last calls dup_record directly on
 * a store filled by hand, so that the unsaved flag is still clear when the copying starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/session.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

ScriptedSession abc() {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "AGE,N"});
    s.add({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    return s;
}

// Leaves out slot 0 and the free slots, so the first entry is record 1 and the size is
// record_count.
std::vector<std::string> records(ScriptedSession& s) {
    const Store& store = s.store();
    return {store.records.begin() + 1, store.records.begin() + 1 + store.record_count};
}

TEST(Dup, ShowsTheRecordAndAppendsTheCopiesAfterTheLast) {
    auto s = abc();
    s.type("DUP\r").type("2\r").type("Y").type("2\r");
    EXPECT_EQ(s.screen_lines(1, 11),
              lines({"DUPlicate routine. This will replicate ONE record N times", "Press ENTER to ABORT.", "",
                     "Enter RECORD to be DUPLICATED? 2", "( 2 )", "NAME      ,A: B", "AGE       ,N: 2",
                     "Is this the right record?Y", "Enter NUMBER of copies wanted? 2", "Done.", "(COMMAND):"}))
        << s.screen_dump();
    // The copies of record 2 become records 4 and 5, so no existing record changes its number.
    EXPECT_EQ(records(s), lines({"A~1~", "B~2~", "C~3~", "B~2~", "B~2~"}));
    EXPECT_EQ(s.printer_bytes(), "");
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Dup, OtherKeysRepeatTheQuestionOnTheSameLine) {
    auto s = abc();
    // The keys x and y are not taken as answers, and each brings the question once more: with the
    // first asking it stands there three times. Only the capital Y goes on.
    s.type("DUP\r").type("1\r").type("xy").type("Y").type("1\r");
    EXPECT_EQ(s.screen_line(8), "Is this the right record?Is this the right record?Is this the right record?Y");
    EXPECT_EQ(s.screen_line(9), "Enter NUMBER of copies wanted? 1");
    EXPECT_EQ(s.store().record_count, 4);
}

TEST(Dup, NStartsAgainOnACleanScreen) {
    auto s = abc();
    // N leads back to the record question and not to the command prompt, so the 3 typed next picks
    // another record. The empty row 5 shows that record 1 is gone from the screen.
    s.type("DUP\r").type("1\r").type("N");
    EXPECT_EQ(s.screen_lines(1, 5), lines({"DUPlicate routine. This will replicate ONE record N times",
                                           "Press ENTER to ABORT.", "", "Enter RECORD to be DUPLICATED?", ""}))
        << s.screen_dump();
    s.type("3\r").type("Y").type("1\r");
    EXPECT_EQ(records(s), lines({"A~1~", "B~2~", "C~3~", "C~3~"}));
}

// The two ways out differ: at the record question Enter leaves DUP without a word, while at the
// copies question it counts as zero copies and still ends with "Done.".
TEST(Dup, EnterAloneAtEitherQuestionCopiesNothing) {
    auto at_record = abc();
    at_record.type("DUP\r").type("\r");
    EXPECT_EQ(at_record.screen_line(5), "(COMMAND):") << at_record.screen_dump();
    EXPECT_EQ(records(at_record), lines({"A~1~", "B~2~", "C~3~"}));

    auto at_copies = abc();
    at_copies.type("DUP\r").type("1\r").type("Y").type("\r");
    EXPECT_EQ(at_copies.screen_lines(9, 11), lines({"Enter NUMBER of copies wanted?", "Done.", "(COMMAND):"}))
        << at_copies.screen_dump();
    EXPECT_EQ(records(at_copies), lines({"A~1~", "B~2~", "C~3~"}));
}

// An exponent letter needs a digit before it. Without one the answer is refused rather than read
// as 0, which would end the dialogue with no copy made. The chosen record is kept, so the 1 typed
// afterwards copies record 1.
TEST(Dup, ALoneExponentIsNoNumberOfCopies) {
    for (const char* typed : {"e1", "E", "d2", "E2"}) {
        auto s = abc();
        s.type("DUP\r").type("1\r").type("Y").type(typed).type("\r");
        EXPECT_EQ(s.screen_lines(9, 11), lines({"Enter NUMBER of copies wanted? " + std::string(typed),
                                                "?Redo from start", "Enter NUMBER of copies wanted?"}))
            << s.screen_dump();
        s.type("1\r");
        EXPECT_EQ(records(s), lines({"A~1~", "B~2~", "C~3~", "A~1~"})) << typed;
    }
}

TEST(Dup, RecordNumberThatNamesNoRecordIsRefusedAndAskedAgain) {
    // With 3 records, 4 is the first number past the end and -1 lies below the first. A refusal
    // beeps once and asks again, after which 3 is accepted and its copy goes to slot 4.
    for (const char* typed : {"-1", "4"}) {
        auto s = abc();
        s.type("DUP\r").type(typed).type("\r");
        EXPECT_EQ(s.screen_lines(4, 6), lines({"Enter RECORD to be DUPLICATED? " + std::string(typed),
                                               "This file has ONLY  3  RECORDS", "Enter RECORD to be DUPLICATED?"}))
            << s.screen_dump();
        EXPECT_EQ(s.beeps(), 1);
        s.type("3\r").type("Y").type("1\r");
        EXPECT_EQ(s.store().records[4], "C~3~");
    }
}

TEST(Dup, EmptyFileIsRefusedAtOnce) {
    auto s = ScriptedSession::new_file("T", {"NAME,A"});
    s.type("DUP\r");
    // The heading takes rows 1 to 3, so the message on row 4 stands where the record question
    // would have been.
    EXPECT_EQ(s.screen_lines(4, 5), lines({"FILE IS EMPTY", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.beeps(), 1);
    EXPECT_EQ(s.store().record_count, 0);
}

TEST(Dup, NegativeNumberOfCopiesIsRefusedAndAskedAgain) {
    auto s = abc();
    // The refusal repeats only this question: the 1 typed later is a number of copies, and record
    // 1 is still the one chosen.
    s.type("DUP\r").type("1\r").type("Y").type("-2\r");
    EXPECT_EQ(s.screen_lines(9, 11),
              lines({"Enter NUMBER of copies wanted? -2", "** NUMBER OF COPIES MUST NOT BE NEGATIVE **",
                     "Enter NUMBER of copies wanted?"}))
        << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 3);
    s.type("1\r");
    EXPECT_EQ(records(s), lines({"A~1~", "B~2~", "C~3~", "A~1~"}));
}

TEST(Dup, MakesOnlyTheCopiesThatFitInTheTable) {
    auto s = ScriptedSession::new_file("T", {"NAME,A"});
    // Two slots are left free, so of the 5 copies asked for 2 are made, and record_count stops at
    // kRecordLimit. The first record has a value of its own so that its copies can be told from
    // the X records around them.
    std::vector<std::vector<std::string>> many(kRecordLimit - 2, {"X"});
    many.front() = {"FIRST"};
    s.add(many);
    s.type("DUP\r").type("1\r").type("Y").type("5\r");
    EXPECT_EQ(s.screen_lines(8, 10),
              lines({"Enter NUMBER of copies wanted? 5", "** FILE IS FULL: ONLY 2  COPIES MADE **", "Done."}))
        << s.screen_dump();
    EXPECT_EQ(s.store().record_count, kRecordLimit);
    EXPECT_EQ(s.store().records[kRecordLimit], "FIRST~");
    EXPECT_EQ(s.store().records[kRecordLimit - 1], "FIRST~");
}

// Straight after a load nothing is unsaved; only copies made change that.
TEST(DupOfALoadedFile, MarksTheWorkUnsavedOnlyWhenCopiesAreMade) {
    for (const auto& [copies, unsaved] : {std::pair{"2", true}, std::pair{"0", false}}) {
        TestConsole c(typed("1\r") + typed("Y") + typed(std::string(copies) + "\r"));
        Store& store = c.session.store;
        // Without a load the test sets the layout itself: the name in the definition is padded to
        // the width of 10 given here, and the record goes into slot 1.
        store.field_name_width = 10;
        store.field_count = 1;
        store.field_definitions[1] = "NAME      ,A";
        store.records[1] = "A~";
        store.record_count = 1;
        dup_record(c.session);
        EXPECT_EQ(store.unsaved, unsaved) << copies;
        // A row of 0 means the text is not on the screen. Finding "Done." shows that the run with
        // 0 copies went through the whole dialogue, so its clear flag does not come from an early
        // exit.
        EXPECT_NE(c.row_of("Done."), 0);
    }
}

}  // namespace
}  // namespace tallybox::testing
