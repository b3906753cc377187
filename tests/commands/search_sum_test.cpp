/*
 * Types whole SEARCH and SUM dialogues into a scripted session and compares the resulting screen
 * rows, printer bytes and beeps. SUM asks for its field and then whether to take all records; any
 * answer but Y leads into the same questions SEARCH asks: compare field, printer, text. Every test
 * builds its own session, so nothing carries over between them. Expected screens are put together
 * from the shared row lists below and compared by row number, so a row more or less in the
 * dialogue shifts everything after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

// The values overlap on purpose: ON occurs in the CITY of records 1 and 2 and in the NAMES of
// records 2 and 3, so a search in the wrong field picks other records. The costs add up to 12.5 -
// 2.5 + 1000 = 1010.
ScriptedSession friends() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "CITY,A", "COST,N"});
    s.add({{"SMITH", "BOSTON", "12.50"}, {"JONES", "ONTARIO", "-2.5"}, {"ONSLOW", "PARIS", "1 000"}});
    return s;
}

// Five rows with the empty one at the end, so the first question of a command stands in row 6.
// Names typed as "NAME" are padded to ten characters.
const std::vector<std::string> kFieldList = {"FIELD         NUMBER", "NAME      ,A   1", "CITY      ,A   2",
                                             "COST      ,N   3", ""};
// Indexed from 0, so kShown[0] is record 1.
const std::vector<std::vector<std::string>> kShown = {
    {"( 1 )", "NAME      ,A: SMITH", "CITY      ,A: BOSTON", "COST      ,N: 12.50"},
    {"( 2 )", "NAME      ,A: JONES", "CITY      ,A: ONTARIO", "COST      ,N: -2.5"},
    {"( 3 )", "NAME      ,A: ONSLOW", "CITY      ,A: PARIS", "COST      ,N: 1 000"},
};
constexpr const char* kPrinterQuestion = "DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N)";

// Appends the lines of b to a.
void append(std::vector<std::string>& a, const std::vector<std::string>& b) { a.insert(a.end(), b.begin(), b.end()); }

TEST(Search, ShowsTheRecordsWhoseCompareFieldHoldsTheText) {
    auto s = friends();
    // The printer question is answered by one key without Enter; an Enter after the N would
    // already end the text that follows.
    s.type("SEARCH\r").type("2\r").type("N").type("ON\r");
    std::vector<std::string> expected = kFieldList;
    append(expected, {"Enter FIELD # to be compared? 2", kPrinterQuestion, "Enter EXPRESSION to be compared ON"});
    append(expected, kShown[0]);
    append(expected, kShown[1]);  // record 3 holds "ON" in field 1 only
    expected.push_back("(COMMAND):");
    EXPECT_EQ(s.screen_lines(1, static_cast<int>(expected.size())), expected) << s.screen_dump();
    EXPECT_EQ(s.printer_bytes(), "");
}

TEST(Search, RefusesAFieldNumberThatNamesNoFieldAndAsksAgain) {
    for (const char* typed : {"9", "4", "0", "-1"}) {
        auto s = friends();
        // Counted after the set-up, so that just the beep of the refusal is measured.
        const int beeps_before = s.beeps();
        s.type("SEARCH\r").type(typed).type("\r");
        // Row 6 holds the question and row 7 the refusal, then the list fills rows 8 to 12 and the
        // question returns in row 13. With three fields, 4 and 9 lie above the range and 0 and -1
        // below it.
        std::vector<std::string> expected = {"Enter FIELD # to be compared? " + std::string(typed),
                                             "SORRY, ONLY 3  FIELDS IN THIS RECORD"};
        append(expected, kFieldList);
        expected.push_back("Enter FIELD # to be compared?");
        EXPECT_EQ(s.screen_lines(6, 13), expected) << s.screen_dump();
        EXPECT_EQ(s.beeps() - beeps_before, 1);
    }
}

TEST(Search, PrinterQuestionPassesOverEveryKeyButUpperCaseYAndN) {
    auto s = friends();
    // None of these keys answers the question, not even Enter, so the first "1 000" is swallowed
    // too and has to be typed again after the N.
    s.type("SEARCH\r").type("3\r").type("yn x\r").type("1 000\r");
    EXPECT_EQ(s.screen_lines(7, 8), lines({kPrinterQuestion, ""})) << "no key so far has answered";
    s.type("N").type("1 000\r");
    // The compare is on text even in a numeric field: "1 000" is found with its blank as it was
    // stored.
    EXPECT_EQ(s.screen_lines(7, 13), lines({kPrinterQuestion, "Enter EXPRESSION to be compared 1 000", "( 3 )",
                                            "NAME      ,A: ONSLOW", "CITY      ,A: PARIS", "COST      ,N: 1 000",
                                            "(COMMAND):"}))
        << s.screen_dump();
}

TEST(Search, OnThePrinterShowsOnlyTheHeadersOnTheScreen) {
    auto s = friends();
    // S occurs in BOSTON and PARIS but not in ONTARIO, so record 2 is missing from both outputs.
    s.type("SEARCH\r").type("2\r").type("Y").type("S\r");
    EXPECT_EQ(s.screen_lines(8, 11), lines({"Enter EXPRESSION to be compared S", "( 1 )", "( 3 )", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(s.printer_bytes(),
              "\r\n( 1 )\r\nNAME      : SMITH\r\nCITY      : BOSTON\r\nCOST      : 12.50\r\n"
              "\r\n( 3 )\r\nNAME      : ONSLOW\r\nCITY      : PARIS\r\nCOST      : 1 000\r\n"
              "\r\n\r\n");
}

TEST(Search, WithoutAMatchShowsNothing) {
    // Three ways to miss: capitals and small letters differ, a text that runs across the separator
    // into the next field is not found because one field is compared, and X occurs in no name.
    for (const char* text : {"smith", "SMITH~BOSTON", "X"}) {
        auto s = friends();
        s.type("SEARCH\r").type("1\r").type("N").type(text).type("\r");
        EXPECT_EQ(s.screen_lines(8, 9), lines({"Enter EXPRESSION to be compared " + std::string(text), "(COMMAND):"}))
            << s.screen_dump();
    }
}

TEST(Search, TakesTheTextAsTypedAndTheEmptyTextFindsEveryValue) {
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    // The leading blank is part of the text, so " SMITH" passes over the value SMITH and finds
    // JOHN SMITH.
    for (const Case& c : {Case{" SMITH", {"( 2 )", "NAME      ,A: JOHN SMITH"}},
                          Case{"", {"( 1 )", "NAME      ,A: SMITH", "( 2 )", "NAME      ,A: JOHN SMITH"}}}) {
        auto s = ScriptedSession::new_file("T", {"NAME,A"});
        s.add({{"SMITH"}, {"JOHN SMITH"}});
        s.type("SEARCH\r1\rN").type(c.text).type("\r");
        std::vector<std::string> expected = c.shown;
        expected.push_back("(COMMAND):");
        // With one field the list takes three rows and the questions rows 4 to 6, so the first
        // record shown begins in row 7.
        EXPECT_EQ(s.screen_lines(7, 6 + static_cast<int>(expected.size())), expected) << s.screen_dump();
    }
}

// One run of the SUM command on the friends() file.
struct SumDialogue {
    const char* answers;                 // after the sum field 3
    std::vector<std::string> ending;     // the screen from the ALL RECORDS question on
};

class Sum : public ::testing::TestWithParam<SumDialogue> {};

TEST_P(Sum, AddsUpTheFieldOverTheChosenRecords) {
    const SumDialogue& d = GetParam();
    auto s = friends();
    // The sum field is the same in all cases; the answers carry on from the ALL RECORDS question.
    s.type("SUM\r").type("3\r").type(d.answers);
    std::vector<std::string> expected = kFieldList;
    expected.push_back("Enter FIELD # to be summed? 3");
    append(expected, d.ending);
    expected.push_back("(COMMAND):");
    EXPECT_EQ(s.screen_lines(1, static_cast<int>(expected.size())), expected) << s.screen_dump();
    EXPECT_EQ(s.printer_bytes(), "");
}

// Builds the screen of a SUM that goes through the search step: the ALL RECORDS question, the
// field list a second time, the three search questions with their answers, then the given ending.
// The printer question shows no answer, because the key pressed is not echoed.
std::vector<std::string> after_search(const char* all_answer, const char* field, const char* text,
                                      std::vector<std::string> ending) {
    // The screen keeps no trailing blank, so an empty answer leaves "? " as "?".
    std::string question = std::string("Do you want to SUM over ALL RECORDS? (Y/N)? ") + all_answer;
    question.erase(question.find_last_not_of(' ') + 1);
    std::vector<std::string> lines = {question};
    append(lines, kFieldList);
    append(lines, {std::string("Enter FIELD # to be compared? ") + field, kPrinterQuestion,
                   std::string("Enter EXPRESSION to be compared ") + text});
    append(lines, ending);
    return lines;
}

// Blanks around the Y do no harm, but a small y counts as a no. The totals follow from the chosen
// records: ON in CITY gives 12.5 - 2.5 = 10, and S gives 12.5 + 1000 = 1012.5. Without a match the
// header row stays empty and the total is 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, Sum,
    ::testing::Values(
        SumDialogue{" Y \r",
                    {"Do you want to SUM over ALL RECORDS? (Y/N)?  Y", "( 1 )( 2 )( 3 )",
                     "SUM OF COST      ,N =  1010"}},
        SumDialogue{"N\r2\rNON\r", after_search("N", "2", "ON", {"( 1 )( 2 )", "SUM OF COST      ,N =  10"})},
        // Anything but "Y" runs the search step.
        SumDialogue{"y\r2\rNS\r", after_search("y", "2", "S", {"( 1 )( 3 )", "SUM OF COST      ,N =  1012.5"})},
        SumDialogue{"\r1\rNX\r", after_search("", "1", "X", {"", "SUM OF COST      ,N =  0"})}));

TEST(Sum, RefusesAFieldThatIsNotNumericAndEndsTheCommand) {
    // Fields 1 and 2 exist but hold text; the other numbers name no field. Both kinds get the same
    // message, and unlike the field question of SEARCH it comes without a beep and leads back to
    // the command prompt.
    for (const char* field : {"1", "2", "0", "-1", "4", "32767"}) {
        auto s = friends();
        const int beeps_before = s.beeps();
        s.type("SUM\r").type(field).type("\r");
        EXPECT_EQ(s.screen_lines(6, 8), lines({"Enter FIELD # to be summed? " + std::string(field),
                                               "** IMPROPER FIELD TYPE; Enter again **", "(COMMAND):"}))
            << s.screen_dump();
        EXPECT_EQ(s.beeps(), beeps_before);
    }
}

TEST(Sum, OnThePrinterPrintsTheSummedRecordsAndATotalAboveOne) {
    auto s = friends();
    // ON is compared with NAME here, which finds JONES and ONSLOW: -2.5 + 1000 = 997.5.
    s.type("SUM\r").type("3\r").type("N\r").type("1\r").type("Y").type("ON\r");
    // The headers have ended their lines, so the SUM line follows an empty one.
    EXPECT_EQ(s.screen_lines(15, 20), lines({"Enter EXPRESSION to be compared ON", "( 2 )", "( 3 )", "",
                                             "SUM OF COST      ,N =  997.5", "(COMMAND):"}))
        << s.screen_dump();
    // The closing empty lines of the record list come before the total, which is indented by ten
    // blanks and printed because it is above 1.
    EXPECT_EQ(s.printer_bytes(),
              "\r\n( 2 )\r\nNAME      : JONES\r\nCITY      : ONTARIO\r\nCOST      : -2.5\r\n"
              "\r\n( 3 )\r\nNAME      : ONSLOW\r\nCITY      : PARIS\r\nCOST      : 1 000\r\n"
              "\r\n\r\n"
              "          SUM OF COST      ,N =  997.5 \r\n\r\n\r\n\r\n");
}

TEST(Sum, OfAnEmptyFileShowsATotalOfZero) {
    auto s = ScriptedSession::new_file("T", {"COST,N"});
    s.type("SUM\r1\rY\r");
    // With no record there are no headers, but their row is still ended, which leaves the empty
    // line above the total.
    EXPECT_EQ(s.screen_lines(5, 8), lines({"Do you want to SUM over ALL RECORDS? (Y/N)? Y", "",
                                           "SUM OF COST      ,N =  0", "(COMMAND):"}))
        << s.screen_dump();
}

// One value for the COST of each record, in record order.
struct Totalling {
    std::vector<std::string> values;
    std::vector<std::string> ending;  // the screen after the ALL RECORDS answer
};

class SumTotal : public ::testing::TestWithParam<Totalling> {};

TEST_P(SumTotal, ShowsTheTotalAsADoubleNumberText) {
    const Totalling& t = GetParam();
    auto s = ScriptedSession::new_file("T", {"COST,N"});
    // CHANGE makes no type test, so it can store what ADD would refuse.
    s.add(std::vector<std::vector<std::string>>(t.values.size(), {"0"}));
    // One CHANGE per record: mode O, the record number, then the new value for its single field.
    // The records must exist first, which is why they are added with 0 above.
    for (std::size_t i = 0; i < t.values.size(); ++i)
        s.type("CHANGE\rO\r").type(std::to_string(i + 1)).type("\r").type(t.values[i]).type("\r");
    s.type("SUM\r1\rY\r");
    std::vector<std::string> expected = t.ending;
    expected.push_back("(COMMAND):");
    // The one-field list and the two questions fill rows 1 to 5.
    EXPECT_EQ(s.screen_lines(6, 5 + static_cast<int>(expected.size())), expected) << s.screen_dump();
    EXPECT_FALSE(s.ended());
}

// The limit applies to single values and to the running total alike. 1E39 fails as it is read,
// while 1E38 can be read twice but not added to itself, so that sum stops at record 2 with the
// header of record 1 already shown. 1E16 + 1 has no double of its own and rounds back to 1E16.
INSTANTIATE_TEST_SUITE_P(
    Values, SumTotal,
    ::testing::Values(
        // A value that does not begin with a number adds 0; blanks inside one are passed over.
        Totalling{{"12.50", "ABC", "1 000"}, {"( 1 )( 2 )( 3 )", "SUM OF COST      ,N =  1012.5"}},
        Totalling{{"12.50", "-2.5", "ABC"}, {"( 1 )( 2 )( 3 )", "SUM OF COST      ,N =  10"}},
        Totalling{{"1", "-3.5"}, {"( 1 )( 2 )", "SUM OF COST      ,N = -2.5"}},
        // Sums that no double holds exactly show their 16 digits.
        Totalling{{".1", ".2"}, {"( 1 )( 2 )", "SUM OF COST      ,N =  .3"}},
        Totalling{{".3333333333333333", ".3333333333333333"},
                  {"( 1 )( 2 )", "SUM OF COST      ,N =  .6666666666666666"}},
        Totalling{{"1E16", "1"}, {"( 1 )( 2 )", "SUM OF COST      ,N =  1D+16"}},
        // Beyond the number range: one line, and the command prompt again.
        Totalling{{"1E39", "1"}, {"Overflow IN RECORD 1"}},
        Totalling{{"1E38", "1E38", "1"}, {"( 1 )", "Overflow IN RECORD 2"}}));

TEST(Sum, AValueBeyondTheNumberRangeStopsTheCommandNotTheProgram) {
    auto s = ScriptedSession::new_file("T", {"COST,N"});
    s.add({{"5"}, {"1E39"}, {"7"}});
    s.type("SUM\r1\rY\r");
    // The total so far is dropped: neither the header of record 2 nor a SUM line appears.
    EXPECT_EQ(s.screen_lines(5, 8),
              lines({"Do you want to SUM over ALL RECORDS? (Y/N)? Y", "( 1 )", "Overflow IN RECORD 2", "(COMMAND):"}))
        << s.screen_dump();
    s.type("LIST\rO\r3\r");
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.screen_lines(4, 5), lines({"( 3 )", "COST      ,N: 7"})) << s.screen_dump();
    // Summing does not alter the stored text. Slot 0 is not a record, so record 2 is at index 2.
    EXPECT_EQ(s.store().records[2], "1E39~");
}

TEST(Sum, OnThePrinterAValueBeyondTheNumberRangeEndsTheSumWithOneLine) {
    auto s = ScriptedSession::new_file("T", {"COST,N"});
    s.add({{"5"}, {"1E39"}, {"7"}});
    // The empty search text selects all three records, so the sum reaches the second one.
    s.type("SUM\r1\rN\r1\rY\r\r");
    // The headers have ended their lines already: nothing stands between them and the line.
    EXPECT_EQ(s.screen_lines(11, 14),
              lines({"Enter EXPRESSION to be compared", "( 1 )", "Overflow IN RECORD 2", "(COMMAND):"}))
        << s.screen_dump();
    // Record 1 was printed before the overflow was met. Nothing follows it, neither record 2 nor
    // the closing empty lines nor a total.
    EXPECT_EQ(s.printer_bytes(), "\r\n( 1 )\r\nCOST      : 5\r\n");
}

TEST(SearchAndSum, OnAFileWithoutFieldsSaySoAndReturn) {
    for (const char* command : {"SEARCH\r", "SUM\r"}) {
        auto s = ScriptedSession::new_file("T", {});
        // The message takes the place of the field list, so no question is asked and the prompt
        // follows at once.
        s.type(command);
        EXPECT_EQ(s.screen_lines(1, 2), lines({"** THIS FILE HAS NO FIELDS **", "(COMMAND):"})) << s.screen_dump();
    }
}

}  // namespace
}  // namespace tallybox::testing
