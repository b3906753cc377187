/*
 * Calls the record scan directly, without the command dialogues, on a store and a request filled
 * by hand. Bench prepares both, run() performs the scan and keeps its total, and the tests then
 * read the screen grid, the printer bytes and the store. The cases cover the match on one field,
 * the record bounds, line wrapping, printer output, sums and editing. Inputs that a dialogue would
 * refuse, such as field 32767 or a negative bound, can be set here.
 */
#include "records/scan_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

using Values = std::vector<std::string>;

// A session on scripted keys with a file of the given fields and records,
// for setting the engine's inputs and calling the scan directly.
struct Bench : TestConsole {
    Bench(const Values& definitions, const std::vector<Values>& records, std::string_view script = "")
        : TestConsole(typed(script)) {
        // Fields and records are numbered from 1 in the store, while the vectors passed in start
        // at 0, hence the + 1 in both loops. The name width of 10 fits definitions such as "NAME
        // ,A", where the name is padded to 10 characters before the type.
        Store& store = session.store;
        store.field_name_width = 10;
        store.field_count = static_cast<int>(definitions.size());
        for (std::size_t j = 0; j < definitions.size(); ++j) store.field_definitions[j + 1] = definitions[j];
        store.record_count = static_cast<int>(records.size());
        // Each value is followed by a ~, the last one too: the first record of kRecords becomes
        // "SMITH~BOSTON~12.50~".
        for (std::size_t i = 0; i < records.size(); ++i)
            for (const std::string& value : records[i]) store.records[i + 1] += value + "~";
        // The range ends at the last record given. A test that adds records to the store later
        // must set this bound again.
        request.upper_bound = store.record_count;
    }
    ScanRequest request;
    double sum_total = 0;

    void run() { sum_total = scan(session, request).sum_total; }
};

const Values kDefinitions = {"NAME      ,A", "CITY      ,A", "COST      ,N"};
// The match and sum cases depend on these values: record 3 has ON in its name but not in its city,
// record 4 has SMITH after a blank, record 5 has an empty city, and ABC is no number.
const std::vector<Values> kRecords = {
    {"SMITH", "BOSTON", "12.50"},
    {"JONES", "ONTARIO", "ABC"},
    {"ONSLOW", "PARIS", "1 000"},
    {"JOHN SMITH", "LYON", "-2.5"},
    {"KIM", "", "7"},
};

// The screen display of records, in the order given.
std::vector<std::string> displays(const std::vector<int>& numbers) {
    std::vector<std::string> result;
    for (int i : numbers) {
        const Values& r = kRecords[static_cast<std::size_t>(i - 1)];
        result.push_back("( " + std::to_string(i) + " )");
        for (std::size_t j = 0; j < r.size(); ++j) {
            std::string line = kDefinitions[j] + ": " + r[j];
            // Rows are read without trailing blanks, so the empty city of record 5 is expected as
            // "CITY      ,A:".
            result.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        }
    }
    // The row below the last record must be empty, which shows that no further record follows. For
    // no records the result is this one empty row.
    result.push_back("");
    return result;
}

struct Match {
    int compare_field;
    const char* search_text;
    std::vector<int> shown;
};

class MatchTest : public ::testing::TestWithParam<Match> {};

TEST_P(MatchTest, ShowsTheRecordsWhoseCompareFieldHoldsTheText) {
    const Match& m = GetParam();
    Bench b(kDefinitions, kRecords);
    b.request.match = tallybox::Match{m.compare_field, m.search_text};
    b.run();
    // A record takes four rows, its header and three fields, plus the closing empty row: three
    // matches give 13 rows, none gives 1.
    const int rows = static_cast<int>(m.shown.size()) * 4 + 1;
    EXPECT_EQ(b.lines(1, rows), displays(m.shown))
        << "field " << m.compare_field << ", text \"" << m.search_text << '"';
}

// The comparison stays inside one value, so "SMITH~BOSTON" finds nothing although the stored
// string contains it. Field 3 is compared as text: "1" is found in 12.50 and in 1 000. A field
// number outside 1 to 3 matches no record, even with the empty text.
INSTANTIATE_TEST_SUITE_P(Engine, MatchTest,
                         ::testing::Values(Match{2, "ON", {1, 2, 4}},  // record 3 holds "ON" in field 1 only
                                           Match{1, "SMITH", {1, 4}}, Match{1, "smith", {}}, Match{1, " SMITH", {4}},
                                           Match{1, "JOHN", {4}},       // the later fields are those of record 4
                                           Match{2, "", {1, 2, 3, 4}},  // the empty text is not in an empty value
                                           Match{1, "SMITH~BOSTON", {}}, Match{3, "1", {1, 3}}, Match{3, "7", {5}},
                                           Match{0, "", {}}, Match{-1, "", {}}, Match{4, "", {}},
                                           Match{32767, "", {}}));

// Bounds beyond the file are cut to records 1 to 5, so each pair shows the same 21 rows. A lower
// bound above the upper one writes nothing, and the cursor stays in its first row.
TEST(ScanEngine, ShowsOnlyRecordsWithinTheFile) {
    for (auto [lower, upper] : {std::pair{0, 302}, std::pair{-5, 30000}, std::pair{-32768, 5}}) {
        Bench b(kDefinitions, kRecords);
        b.request.lower_bound = lower;
        b.request.upper_bound = upper;
        b.run();
        EXPECT_EQ(b.lines(1, 21), displays({1, 2, 3, 4, 5}));
    }
    Bench b(kDefinitions, kRecords);
    b.request.lower_bound = 3;
    b.request.upper_bound = 2;
    b.run();
    EXPECT_EQ(b.line(1), "");
    EXPECT_EQ(b.console.grid().cursor_row(), 0);
}

// The label "NAME      ,A: " takes 14 columns, so 66 characters fill a row of 80 exactly and the
// line end after them leaves an empty row. With 67 the value would need 81 columns and moves to
// the next row as a whole.
TEST(ScanEngine, ValueThatDoesNotFitBehindItsDefinitionStartsOnTheNextLine) {
    Bench b({"NAME      ,A"}, {{std::string(66, 'X')}, {std::string(67, 'Y')}});
    b.run();
    EXPECT_EQ(b.lines(1, 6), (std::vector<std::string>{"( 1 )", "NAME      ,A: " + std::string(66, 'X'), "", "( 2 )",
                                                       "NAME      ,A:", std::string(67, 'Y')}));
}

// The printer line of an empty value keeps the blank after the colon, which the screen rows do not
// show.
TEST(ScanEngine, PrinterGetsPaddedNamesAndTheScreenTheHeaders) {
    Bench b(kDefinitions, kRecords);
    b.request.output = Output::Printer;
    b.request.lower_bound = 4;
    b.run();
    EXPECT_EQ(b.lines(1, 3), (std::vector<std::string>{"( 4 )", "( 5 )", ""}));
    EXPECT_EQ(b.printer.bytes,
              "\r\n( 4 )\r\nNAME      : JOHN SMITH\r\nCITY      : LYON\r\nCOST      : -2.5\r\n"
              "\r\n( 5 )\r\nNAME      : KIM\r\nCITY      : \r\nCOST      : 7\r\n"
              "\r\n\r\n");
}

struct Sum {
    std::vector<std::string> values;
    double total;
    const char* line;
};

class SumStep : public ::testing::TestWithParam<Sum> {};

TEST_P(SumStep, AddsTheNumberReadingOfEachValue) {
    const Sum& sum = GetParam();
    std::vector<Values> records;
    std::string headers;
    for (const std::string& v : sum.values) {
        records.push_back({"X", v});
        // A sum on the screen writes its record headers side by side, as in "( 1 )( 2 )( 3 )", and
        // puts the total on the next row.
        headers += "( " + std::to_string(records.size()) + " )";
    }
    Bench b({"NAME      ,A", "COST      ,N"}, records);
    b.request.task = RecordTask::Sum;
    b.request.sum_field = 2;
    b.run();
    EXPECT_DOUBLE_EQ(b.sum_total, sum.total);
    EXPECT_EQ(b.line(1), headers);
    // Only as much of the grid row is compared as the expected text is long. That text includes
    // the blank after the number.
    EXPECT_EQ(b.console.grid().line(2).substr(0, std::string(sum.line).size()), sum.line);
    EXPECT_EQ(b.line(3), "");
    EXPECT_EQ(b.printer.bytes, "");
}

// ABC counts as 0 and the blank in "1 000" is passed over, so the first total is 12.5 + 0 + 1000 =
// 1012.5. A total that is not negative has a blank where the minus sign would stand. Without
// records the total still appears in row 2.
INSTANTIATE_TEST_SUITE_P(Engine, SumStep,
                         ::testing::Values(Sum{{"12.50", "ABC", "1 000"}, 1012.5, "SUM OF COST      ,N =  1012.5 "},
                                           Sum{{"12.50", "-2.5", "ABC"}, 10, "SUM OF COST      ,N =  10 "},
                                           Sum{{}, 0, "SUM OF COST      ,N =  0 "},
                                           Sum{{"-7.25"}, -7.25, "SUM OF COST      ,N = -7.25 "}));

TEST(ScanEngine, SumsOnlyTheMatchingRecords) {
    Bench b(kDefinitions, kRecords);
    b.request.task = RecordTask::Sum;
    b.request.sum_field = 3;
    b.request.match = tallybox::Match{1, "SMITH"};
    b.run();
    // Records 1 and 4 match: 12.5 - 2.5 = 10.
    EXPECT_DOUBLE_EQ(b.sum_total, 10);
    EXPECT_EQ(b.lines(1, 2), (std::vector<std::string>{"( 1 )( 4 )", "SUM OF COST      ,N =  10"}));
}

// The scan still passes over the five records and shows their headers; just the adding is left
// out.
TEST(ScanEngine, SumFieldOutsideTheFieldsAddsNothing) {
    for (int field : {0, -1, 4, 22, 23, 32767}) {
        Bench b(kDefinitions, kRecords);
        b.request.task = RecordTask::Sum;
        b.request.sum_field = field;
        b.run();
        EXPECT_EQ(b.sum_total, 0) << field;
        EXPECT_EQ(b.line(1), "( 1 )( 2 )( 3 )( 4 )( 5 )");
    }
}

struct PrintedSum {
    const char* value;
    const char* total_text;  // the printed total, or "" when none is printed
};

class SumOnThePrinter : public ::testing::TestWithParam<PrintedSum> {};

// The paper gets a total when it is above 1: 1.5 is printed, while 1, 0 and -3 are not. The screen
// shows the total in each case, in row 3, because the header has ended its line and an empty row
// follows.
TEST_P(SumOnThePrinter, PrintsEachRecordAndATotalAboveOne) {
    const PrintedSum& p = GetParam();
    Bench b({"COST      ,N"}, {{p.value}});
    b.request.task = RecordTask::Sum;
    b.request.output = Output::Printer;
    b.request.sum_field = 1;
    b.run();
    std::string expected = "\r\n( 1 )\r\nCOST      : " + std::string(p.value) + "\r\n\r\n\r\n";
    // The printed total is indented by ten blanks and followed by four line ends, one for its own
    // line and three empty lines.
    if (*p.total_text) expected += std::string(10, ' ') + "SUM OF COST      ,N = " + p.total_text + "\r\n\r\n\r\n\r\n";
    EXPECT_EQ(b.printer.bytes, expected);
    EXPECT_EQ(b.lines(1, 2), (std::vector<std::string>{"( 1 )", ""}));
    EXPECT_TRUE(b.line(3).starts_with("SUM OF COST      ,N = ")) << b.line(3);
}

INSTANTIATE_TEST_SUITE_P(Engine, SumOnThePrinter,
                         ::testing::Values(PrintedSum{"1.5", " 1.5 "}, PrintedSum{"250", " 250 "}, PrintedSum{"1", ""},
                                           PrintedSum{"0", ""}, PrintedSum{"-3", ""}));

// The two scripted Enters keep AB and C. The record is written back from the two defined fields,
// so the third value, D, is dropped even though nothing was changed.
TEST(ScanEngine, ChangeKeepsOnlyFieldCountValuesOfARecordWithASurplusSeparator) {
    Bench b({"NAME      ,A", "CITY      ,A"}, {}, "\r\r");
    b.session.store.records[1] = "AB~C~D~";
    b.session.store.record_count = 1;
    // Bench was built without records and set this bound to 0, which would leave the record added
    // by hand out of the scan.
    b.request.upper_bound = 1;
    b.request.task = RecordTask::Edit;
    b.run();
    EXPECT_EQ(b.lines(1, 5), (std::vector<std::string>{"( 1 )", "NAME      ,A: AB", "", "CITY      ,A: C", ""}));
    EXPECT_EQ(b.session.store.records[1], "AB~C~");
}

}  // namespace
}  // namespace tallybox::testing
