/*
 * Runs LABELS from the command prompt and compares the exact printer bytes and screen rows. By
 * range, labels stand one to three across, starting in columns 1, 29 and 57, and two blank lines
 * close each row. By search, the printer gets rows of three while the screen shows the matching
 * labels one below the other. Values name their record and line, so a misplaced text shows where
 * it came from. Answers must be typed in the order of the questions, which differs between the two
 * ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

// Five addresses whose values tell record and line apart: "N3" is line 0 of
// record 3's label, "C3" its line 2.
ScriptedSession addresses(int count = 5) {
    // Fields and label lines run in the same order: with two lines per label the city is left out,
    // and with more than three the rest are empty.
    auto s = ScriptedSession::new_file("T", {"NAME,A", "STREET,A", "CITY,A"});
    std::vector<std::vector<std::string>> records;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        records.push_back({"N" + n, "S" + n, "C" + n});
    }
    s.add(records);
    return s;
}

// Blanks from the end of a two-character text in column 1 to column 29.
const std::string kTo29(26, ' ');

TEST(LabelsByRange, FiveRecordsTwoAcrossOnThePrinter) {
    auto s = addresses();
    // The answers are range, all records, 3 lines, 2 across, printer. Five records make rows of 1
    // and 2, 3 and 4, then 5 alone, and the last row has no blanks for the label that isn't there.
    s.type("LABELS\r").type("R\r").type("A\r").type("3\r").type("2\r").type("P\r");
    EXPECT_EQ(s.printer_bytes(),
              "N1" + kTo29 + "N2\r\nS1" + kTo29 + "S2\r\nC1" + kTo29 + "C2\r\n\r\n\r\n" +  //
                  "N3" + kTo29 + "N4\r\nS3" + kTo29 + "S4\r\nC3" + kTo29 + "C4\r\n\r\n\r\n" +
                  "N5\r\nS5\r\nC5\r\n\r\n\r\n");
    EXPECT_EQ(s.screen_lines(1, 8),
              lines({"Enter S to SEARCH, R to do by RANGE? R", "Enter MODE: A(ALL), O(ONE), R(RANGE) A",
                     "Enter NUMBER of LINES to be PRINTED ? 3", "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? 2",
                     "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? P", "", "(COMMAND):", ""}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
}

TEST(LabelsByRange, FourRecordsThreeAcrossOnTheScreen) {
    auto s = addresses();
    // Records 2 to 5, two lines each, three across: 2, 3 and 4 share the first row and 5 starts
    // the second. Of the three empty rows before the prompt, two close the label row and one comes
    // after the output.
    s.type("LABELS\r").type("R\r").type("R\r2\r5\r").type("2\r").type("3\r").type("S\r");
    EXPECT_EQ(s.screen_lines(7, 17),
              lines({"DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? S",
                     "N2" + kTo29 + "N3" + kTo29 + "N4", "S2" + kTo29 + "S3" + kTo29 + "S4", "", "",  //
                     "N5", "S5", "", "", "", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(s.printer_bytes(), "");
}

TEST(LabelsByRange, AnswersOutsideTheChoicesAreAskedAgainWithoutAMessage) {
    auto s = addresses(1);
    // 21 lines is the largest label accepted, and the number across must be 1 to 3. The last
    // question tells capitals from small letters, so p is refused just as X is.
    s.type("LABELS\r").type("R\r").type("A\r").type("22\r21\r").type("0\r4\r1\r").type("p\rX\rP\r");
    EXPECT_EQ(s.screen_lines(3, 11),
              lines({"Enter NUMBER of LINES to be PRINTED ? 22", "Enter NUMBER of LINES to be PRINTED ? 21",
                     "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? 0",
                     "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? 4",
                     "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? 1", "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? p",
                     "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? X", "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? P",
                     ""}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
    // Lines beyond the three fields are empty, so the label still takes 21 lines.
    std::string expected = "N1\r\nS1\r\nC1\r\n";
    // Three texts, 18 empty lines and the two that close the row make 23 line ends. Three are in
    // the string already, and k runs from 3 to 22 to add the other 20.
    for (int k = 3; k < 21 + 2; ++k) expected += "\r\n";
    EXPECT_EQ(s.printer_bytes(), expected);
}

TEST(LabelsByRange, NoLinesPerLabelLeavesOnlyTheBlankLinesOfEachRow) {
    // Zero and negative counts are accepted, unlike 22. Three records two across still make two
    // rows, each with its two closing blank lines, hence four line ends.
    for (const char* n : {"0", "-3"}) {
        auto s = addresses(3);
        s.type("LABELS\r").type("R\r").type("A\r").type(n).type("\r2\rP\r");
        EXPECT_EQ(s.printer_bytes(), "\r\n\r\n\r\n\r\n") << n;
    }
}

TEST(LabelsByRange, EachLabelShowsTheFieldsOfItsOwnRecordAfterASort) {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "STREET,A", "CITY,A"});
    // Names and streets run in opposite order, so sorting by field 2 puts N2 first. A label that
    // mixed records after the sort would pair N2 with S2 instead of S1.
    s.add({{"N1", "S2", "C1"}, {"N2", "S1", "C2"}});
    s.type("SORT\r").type("2\r").type("N\r");
    s.type("LABELS\r").type("R\r").type("A\r").type("3\r1\rP\r");
    EXPECT_EQ(s.printer_bytes(), "N2\r\nS1\r\nC2\r\n\r\n\r\nN1\r\nS2\r\nC1\r\n\r\n\r\n");
}

TEST(Labels, OnlyACapitalSChoosesTheSearch) {
    // Any answer but S, including a small s and Enter alone, goes on to the range questions.
    for (const char* answer : {"R", "s", "X", ""}) {
        auto s = addresses(1);
        s.type("LABELS\r").type(answer).type("\r");
        EXPECT_EQ(s.screen_line(2), "Enter MODE: A(ALL), O(ONE), R(RANGE)") << '"' << answer << '"';
    }
    auto s = addresses(1);
    s.type("LABELS\r").type("S\r");
    EXPECT_EQ(s.screen_line(2), "FIELD         NUMBER") << s.screen_dump();
}

// One row of three one-line labels and what it must look like in print. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct LongLine {
    const char* name;
    std::vector<std::string> labels;  // line 0 of labels 0, 1 and 2
    std::string printed;              // the printed line or lines, row end excluded
};

class LabelsWithLongLines : public ::testing::TestWithParam<LongLine> {};

// Texts are never cut: the tab to a column already passed, and a text that
// does not fit on the rest of the line, both start a new printed line.
TEST_P(LabelsWithLongLines, MoveTheNextLabelsLineOn) {
    const LongLine& l = GetParam();
    auto s = ScriptedSession::new_file("T", {"NAME,A"});
    s.add({{l.labels[0]}, {l.labels[1]}, {l.labels[2]}});
    s.type("LABELS\r").type("R\r").type("A\r").type("1\r3\rP\r");
    // The first line end closes the row of labels, and the other two are the blank lines after it.
    EXPECT_EQ(s.printer_bytes(), l.printed + "\r\n\r\n\r\n");
}

// From the end of a one-character text to the next label: column 1 to 29, or 29 to 57.
const std::string kBlanks27(27, ' ');

// Each pair of cases sits on either side of a limit. 28 characters end just before column 29, but
// 29 run past it. From column 29 there is room for 52 characters up to column 80, and from column
// 57 for 24; one more moves the whole text to a new line. The blanks of the tab are sent before
// that move, so they stay at the end of the line before. A text that ends exactly in column 80
// wraps at once, which adds a line end of its own.
INSTANTIATE_TEST_SUITE_P(
    Edges, LabelsWithLongLines,
    ::testing::Values(
        LongLine{"Label0Of28StaysBesideLabel1",
                 {std::string(28, 'A'), "B", "C"},
                 std::string(28, 'A') + "B" + kBlanks27 + "C"},
        LongLine{"Label0Of29PushesLabel1ToTheNextLine",
                 {std::string(29, 'A'), "B", "C"},
                 std::string(29, 'A') + "\r\n" + std::string(28, ' ') + "B" + kBlanks27 + "C"},
        // Ending in column 80, the line wraps and label 2 starts the next one.
        LongLine{"Label1Of52FillsTheLine",
                 {"A", std::string(52, 'B'), "C"},
                 "A" + kBlanks27 + std::string(52, 'B') + "\r\n" + std::string(56, ' ') + "C"},
        LongLine{"Label1Of53StartsAtColumn1",
                 {"A", std::string(53, 'B'), "C"},
                 "A" + kBlanks27 + "\r\n" + std::string(53, 'B') + "   C"},
        LongLine{"Label2Of24FillsTheLine",
                 {"A", "B", std::string(24, 'C')},
                 "A" + kBlanks27 + "B" + kBlanks27 + std::string(24, 'C') + "\r\n"},
        LongLine{"Label2Of25StartsAtColumn1",
                 {"A", "B", std::string(25, 'C')},
                 "A" + kBlanks27 + "B" + kBlanks27 + "\r\n" + std::string(25, 'C')}),
    [](const auto& info) { return std::string(info.param.name); });

// Cities of six records; the records in BOSTON are 1, 3, 4 and 6. Record 5
// has BOSTON in another field only.
ScriptedSession cities() {
    auto s = ScriptedSession::new_file("T", {"NAME,A", "STREET,A", "CITY,A"});
    s.add({{"N1", "S1", "BOSTON"},
           {"N2", "S2", "PARIS"},
           {"N3", "S3", "BOSTON"},
           {"N4", "S4", "BOSTON"},
           {"BOSTON", "S5", "LYON"},
           {"N6", "S6", "BOSTON"}});
    return s;
}

TEST(LabelsBySearch, FourMatchesPrintARowOfThreeThenTheOneLeft) {
    auto s = cities();
    // Y answers the printer question without Enter. Searching field 3 leaves out record 5, whose
    // BOSTON is in the name. 22 lines is refused here too, and the 2 that follows drops the city
    // from the labels.
    s.type("LABELS\r").type("S\r").type("3\r").type("Y").type("BOSTON\r").type("22\r2\r");
    // The search never asks how many go across: three matches fill a row, and the fourth is
    // printed alone once the records run out.
    EXPECT_EQ(s.printer_bytes(), "N1" + kTo29 + "N3" + kTo29 + "N4\r\nS1" + kTo29 + "S3" + kTo29 +
                                     "S4\r\n\r\n\r\n" + "N6\r\nS6\r\n\r\n\r\n");
    // Every label is on the screen as well, one below the other.
    EXPECT_EQ(s.screen_lines(7, 22),
              lines({"Enter FIELD # to be compared? 3", "DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N)",
                     "Enter EXPRESSION to be compared BOSTON", " How many LINES to PRINT ? 22",
                     " How many LINES to PRINT ? 2", "N1", "S1", "", "N3", "S3", "", "N4", "S4", "", "N6", "S6"}))
        << s.screen_dump();
    EXPECT_EQ(s.screen_lines(23, 24), lines({"", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
}

// One search of three records with one line per label. An empty printed text means that not a
// single byte may reach the printer.
struct SearchedLabels {
    const char* name;
    const char* expression;
    const char* printer_key;
    std::string printed;
    std::vector<std::string> shown;  // the screen below the lines-per-label question
};

class LabelsBySearchRows : public ::testing::TestWithParam<SearchedLabels> {};

TEST_P(LabelsBySearchRows, PrintNothingAfterAFullRow) {
    const SearchedLabels& l = GetParam();
    auto s = addresses(3);
    // The first \r ends the expression, and the 1 answers the question about lines per label.
    s.type("LABELS\r").type("S\r").type("1\r").type(l.printer_key).type(l.expression).type("\r1\r");
    EXPECT_EQ(s.printer_bytes(), l.printed);
    std::vector<std::string> shown = l.shown;
    shown.push_back("(COMMAND):");
    // The dialogue fills rows 1 to 10: the first question, the field list with its heading, three
    // fields and empty line, then four questions. Labels therefore start on row 11, or the prompt
    // stands there when nothing matched.
    EXPECT_EQ(s.screen_lines(11, 10 + static_cast<int>(shown.size())), shown) << s.screen_dump();
}

// With three matches the only row is already printed, and with none there was never one. Printing
// a leftover row in either case would add stray line ends.
INSTANTIATE_TEST_SUITE_P(
    Matches, LabelsBySearchRows,
    ::testing::Values(
        SearchedLabels{"ThreeOnThePrinter", "N", "Y", "N1" + kTo29 + "N2" + kTo29 + "N3\r\n\r\n\r\n",
                       {"N1", "", "N2", "", "N3", ""}},
        SearchedLabels{"ThreeOnTheScreenOnly", "N", "N", "", {"N1", "", "N2", "", "N3", ""}},
        SearchedLabels{"NoneOnThePrinter", "Z", "Y", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelsBySearch, FileWithoutFieldsSaysSoAndReturnsToThePrompt) {
    // Without a field there is nothing to search in, so the command has to stop before it asks for
    // a field number.
    auto s = ScriptedSession::new_file("T", {});
    s.type("LABELS\r").type("S\r");
    EXPECT_EQ(s.screen_lines(1, 3),
              lines({"Enter S to SEARCH, R to do by RANGE? S", "** THIS FILE HAS NO FIELDS **", "(COMMAND):"}))
        << s.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
