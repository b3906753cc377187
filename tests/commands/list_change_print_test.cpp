/*
 * Drives LIST, CHANGE and PRINT from the prompt on small files and checks the screen, the stored
 * records and the printer. All three ask for all, one or a range of records before they work
 * through them. LIST and PRINT say so and stop when the file is empty. A stored record is its
 * values in field order, each followed by "~", which is why CHANGE must refuse that character in
 * an answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

ScriptedSession friends() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "CITY,A", "AGE,N"});
    s.add({{"SMITH", "BOSTON", "42"}, {"JONES", "ONTARIO", "37"}, {"BROWN", "PARIS", "51"}});
    return s;
}

// Entry 0 is record 1, so the lookup by record number subtracts 1.
const std::vector<std::vector<std::string>> kShown = {
    {"( 1 )", "NAME      ,A: SMITH", "CITY      ,A: BOSTON", "AGE       ,N: 42"},
    {"( 2 )", "NAME      ,A: JONES", "CITY      ,A: ONTARIO", "AGE       ,N: 37"},
    {"( 3 )", "NAME      ,A: BROWN", "CITY      ,A: PARIS", "AGE       ,N: 51"},
};

// One way to choose records: the keys typed after LIST, the questions as they then stand on the
// screen with their answers, and the numbers of the records shown, counted from 1.
struct Listing {
    const char* answers;
    std::vector<std::string> dialogue;  // the lines after the title
    std::vector<int> shown;
};

class List : public ::testing::TestWithParam<Listing> {};

TEST_P(List, ShowsTheTitleAndTheChosenRecords) {
    const Listing& l = GetParam();
    auto s = friends();
    s.type("LIST\r").type(l.answers);
    std::vector<std::string> expected = {"MY FRIENDS"};
    expected.insert(expected.end(), l.dialogue.begin(), l.dialogue.end());
    for (int i : l.shown) expected.insert(expected.end(), kShown[i - 1].begin(), kShown[i - 1].end());
    expected.push_back("(COMMAND):");
    EXPECT_EQ(s.screen_lines(1, static_cast<int>(expected.size())), expected) << s.screen_dump();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, List,
    ::testing::Values(Listing{"A\r", {"Enter MODE: A(ALL), O(ONE), R(RANGE) A"}, {1, 2, 3}},
                      Listing{"O\r2\r", {"Enter MODE: A(ALL), O(ONE), R(RANGE) O", "WHICH ONE? 2"}, {2}},
                      Listing{
                          "R\r2\r3\r",
                          {"Enter MODE: A(ALL), O(ONE), R(RANGE) R", "Enter LOWER BOUND ? 2", "Enter UPPER BOUND ? 3"},
                          {2, 3}}));

TEST(ListOfAnEmptyFile, SaysSoAndReturnsToThePrompt) {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A"});
    // The check for records comes before the question about the mode, so no answer is needed.
    s.type("LIST\r");
    EXPECT_EQ(s.screen_lines(1, 3), lines({"MY FRIENDS", "FILE IS EMPTY", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Change, EnterKeepsAValueAndAnAnswerReplacesIt) {
    auto s = friends();
    // The three answers go to NAME, CITY and AGE in turn: two bare Enters, then 43. On the screen
    // each answer takes the row below its value, so a bare Enter leaves that row empty.
    s.type("CHANGE\r").type("O\r1\r").type("\r\r43\r");
    EXPECT_EQ(s.screen_lines(4, 11), lines({"( 1 )", "NAME      ,A: SMITH", "", "CITY      ,A: BOSTON", "",
                                            "AGE       ,N: 42", "43", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(s.store().records[1], "SMITH~BOSTON~43~");
    EXPECT_EQ(s.store().records[2], "JONES~ONTARIO~37~");
}

TEST(Change, EditsEachRecordOfTheRangeInTurnWithoutATypeTest) {
    auto s = friends();
    // A single blank is an answer and replaces SMITH, unlike Enter alone. ABC goes into AGE
    // although the field is numeric, because CHANGE does not test types.
    s.type("CH\r").type("R\r1\r2\r").type(" \r\rABC\r").type("\r\r\r");
    EXPECT_EQ(s.store().records[1], " ~BOSTON~ABC~");
    EXPECT_EQ(s.store().records[2], "JONES~ONTARIO~37~") << "Enter everywhere writes back the same record";
    EXPECT_EQ(s.store().records[3], "BROWN~PARIS~51~");
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Change, RecordTooLongIsShownAndEditedAgain) {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "CITY,A"});
    s.add({{std::string(200, 'A'), "B"}});
    const std::string city(60, 'C');
    // Keeping the name and adding this city would make 200 + 1 + 60 + 1 = 262 characters, so the
    // record is refused as a whole and the old one stays stored.
    s.type("CHANGE\r").type("A\r").type("\r").type(city + "\r");
    EXPECT_EQ(s.store().records[1], std::string(200, 'A') + "~B~") << "nothing changes until the record fits";
    EXPECT_EQ(s.beeps(), 1);
    // The second round starts from the values as edited, not as stored: Enter at CITY keeps the 60
    // characters typed before. With the short name the record has 67 characters and fits.
    s.type("SHORT\r").type("\r");
    EXPECT_EQ(s.store().records[1], "SHORT~" + city + "~");
    const std::vector<std::string> screen = s.screen_lines(1, 24);
    auto message = std::find(screen.begin(), screen.end(), "** RECORD LENGTH EXCEEDED; RE-Enter RECORD **");
    ASSERT_NE(message, screen.end()) << s.screen_dump();
    EXPECT_EQ(*(message + 1), "( 1 )");
    EXPECT_NE(std::find(message, screen.end(), "CITY      ,A: " + city), screen.end())
        << "the record is shown again with the value as changed";
}

TEST(Change, RefusesSeparatorAndQuoteAndAsksTheSameFieldAgain) {
    for (const char* typed : {"A~B", "SAY \"HI\""}) {
        auto s = friends();
        // A refused answer does not move on to the next field, so NEW still lands in NAME, and the
        // two Enters that follow keep CITY and AGE.
        s.type("CHANGE\r").type("O\r2\r").type(typed).type("\r").type("NEW\r").type("\r\r");
        EXPECT_EQ(s.screen_lines(5, 8),
                  lines({"NAME      ,A: JONES", typed, "** ~ AND \" ARE NOT ALLOWED IN A VALUE **", "NEW"}))
            << s.screen_dump();
        EXPECT_EQ(s.store().records[2], "NEW~ONTARIO~37~");
        EXPECT_EQ(s.beeps(), 1);
    }
}

TEST(Print, SendsTheRecordsToThePrinterAndOnlyTheirHeadersToTheScreen) {
    auto s = friends();
    s.type("PRINT\r").type("R\r2\r3\r");
    EXPECT_EQ(s.screen_lines(1, 7),
              lines({"MY FRIENDS", "Enter MODE: A(ALL), O(ONE), R(RANGE) R", "Enter LOWER BOUND ? 2",
                     "Enter UPPER BOUND ? 3", "( 2 )", "( 3 )", "(COMMAND):"}))
        << s.screen_dump();
    // On paper the field's type is left out, a blank line comes before each record, and two line
    // ends close the printout.
    EXPECT_EQ(s.printer_bytes(),
              "\r\n( 2 )\r\nNAME      : JONES\r\nCITY      : ONTARIO\r\nAGE       : 37\r\n"
              "\r\n( 3 )\r\nNAME      : BROWN\r\nCITY      : PARIS\r\nAGE       : 51\r\n"
              "\r\n\r\n");
}

TEST(Print, EmptyFilePrintsNothing) {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A"});
    s.type("PRINT\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"MY FRIENDS", "FILE IS EMPTY"}));
    // Not even the two closing line ends are sent when there is nothing to print.
    EXPECT_EQ(s.printer_bytes(), "");
}

}  // namespace
}  // namespace tallybox::testing
