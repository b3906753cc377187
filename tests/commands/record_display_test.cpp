// The record display and what SUM and CHANGE make of a record, on files
// set up directly, with values that no typed entry could give.

#include "commands/record_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/session.h"
#include "records/record_walk.h"
#include "support/sample_records.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A session on scripted keys with a file of the given fields and records.
struct Bench : TestConsole {
    // The script holds the answers to the questions a command will ask, in order; show() is given
    // its range and output directly, so tests that call it leave the script empty.
    Bench(const Values& definitions, const std::vector<Values>& records, std::string_view script = "")
        : TestConsole(typed(script)) {
        fill_store(session.store, definitions, records);
    }

    // Each record of the range shown as LIST, PRINT and SEARCH show it.
    void show(RecordRange range, Output output) {
        // The walk yields record numbers, and end_record_list runs once after the last of them. On
        // the printer it adds the empty lines that close the list, which is why they follow record
        // 5 but not record 4 in the expected bytes below.
        for (int i : RecordWalk(session.store, range)) show_record(session, i, output);
        end_record_list(session, output);
    }
};

TEST(RecordDisplay, ValueThatDoesNotFitBehindItsDefinitionStartsOnTheNextLine) {
    // The label "NAME      ,A: " takes 14 columns, so 66 characters fill an 80-column line exactly
    // and 67 would need an 81st. The first value therefore stays behind its label, with an empty
    // line after the full row, and the second moves down whole.
    Bench b({"NAME      ,A"}, {{std::string(66, 'X')}, {std::string(67, 'Y')}});
    b.show({1, 2}, Output::Screen);
    EXPECT_EQ(b.lines(1, 6), (std::vector<std::string>{"( 1 )", "NAME      ,A: " + std::string(66, 'X'), "", "( 2 )",
                                                       "NAME      ,A:", std::string(67, 'Y')}));
}

TEST(RecordDisplay, PrinterGetsPaddedNamesAndTheScreenTheHeaders) {
    Bench b(kSampleDefinitions, kSampleRecords);
    b.show({4, 5}, Output::Printer);
    EXPECT_EQ(b.lines(1, 3), (std::vector<std::string>{"( 4 )", "( 5 )", ""}));
    // On paper the type letter is dropped and the name keeps its padding to ten characters. An
    // empty value, such as the CITY of record 5, still prints its label.
    EXPECT_EQ(b.printer.bytes,
              "\r\n( 4 )\r\nNAME      : JOHN SMITH\r\nCITY      : LYON\r\nCOST      : -2.5\r\n"
              "\r\n( 5 )\r\nNAME      : KIM\r\nCITY      : \r\nCOST      : 7\r\n"
              "\r\n\r\n");
}

// The values go into field 2 of records 1, 2 and so on; the line is the beginning of the expected
// total row.
struct Sum {
    std::vector<std::string> values;
    const char* line;
};

class SumOfValues : public ::testing::TestWithParam<Sum> {};

// SUM over all records, field 2: the line of record headers and the total
// stand below the field-number list and the two questions.
TEST_P(SumOfValues, AddsTheNumberReadingOfEachValue) {
    const Sum& sum = GetParam();
    std::vector<Values> records;
    std::string headers;
    for (const std::string& v : sum.values) {
        records.push_back({"X", v});
        // Summing over all records puts the headers side by side, so three values give "( 1 )( 2
        // )( 3 )". Without values the text stays empty, and the header row is expected to be empty
        // too.
        headers += "( " + std::to_string(records.size()) + " )";
    }
    Bench b({"NAME      ,A", "COST      ,N"}, records, "2\rY\r");
    sum_records(b.session);
    EXPECT_EQ(b.line(7), headers);
    // The row is read untrimmed and cut to the expected length, so the blank behind the number is
    // compared as well.
    EXPECT_EQ(b.console.grid().line(8).substr(0, std::string(sum.line).size()), sum.line);
    EXPECT_EQ(b.line(9), "");
    EXPECT_EQ(b.printer.bytes, "");
}

// "ABC" counts as 0 and "1 000" as 1000, giving 12.5 + 0 + 1000 = 1012.5. A total that is not
// negative has a blank where the minus sign would stand, hence two blanks before 10 and one before
// -7.25.
INSTANTIATE_TEST_SUITE_P(Commands, SumOfValues,
                         ::testing::Values(Sum{{"12.50", "ABC", "1 000"}, "SUM OF COST      ,N =  1012.5 "},
                                           Sum{{"12.50", "-2.5", "ABC"}, "SUM OF COST      ,N =  10 "},
                                           Sum{{}, "SUM OF COST      ,N =  0 "},
                                           Sum{{"-7.25"}, "SUM OF COST      ,N = -7.25 "}));

TEST(SumOfValues, OnlyTheMatchingRecordsWhenASearchChoosesThem) {
    // The answers are: sum field 3, not all records, compare field 1, no printer, text SMITH. The
    // printer question takes a single key, so no Enter stands between its N and the text.
    Bench b(kSampleDefinitions, kSampleRecords, "3\rN\r1\rNSMITH\r");
    sum_records(b.session);
    const int row = b.row_of("( 1 )");
    ASSERT_NE(row, 0);
    EXPECT_EQ(b.lines(row, row + 1), (std::vector<std::string>{"( 1 )( 4 )", "SUM OF COST      ,N =  10"}));
}

struct PrintedSum {
    const char* value;
    const char* total_text;  // the printed total, or "" when none is printed
};

class SumOnThePrinter : public ::testing::TestWithParam<PrintedSum> {};

// The same total goes to the screen whatever its size, but to the printer only above 1: 1.5 and
// 250 are printed, while 1, 0 and -3 are not.
TEST_P(SumOnThePrinter, PrintsEachRecordAndATotalAboveOne) {
    const PrintedSum& p = GetParam();
    // The last Enter is an empty search text, which matches any value, so the single record is
    // always chosen.
    Bench b({"COST      ,N"}, {{p.value}}, "1\rN\r1\rY\r");
    sum_records(b.session);
    std::string expected = "\r\n( 1 )\r\nCOST      : " + std::string(p.value) + "\r\n\r\n\r\n";
    if (*p.total_text) expected += std::string(10, ' ') + "SUM OF COST      ,N = " + p.total_text + "\r\n\r\n\r\n\r\n";
    EXPECT_EQ(b.printer.bytes, expected);
    const int row = b.row_of("( 1 )");
    ASSERT_NE(row, 0);
    EXPECT_EQ(b.line(row + 1), "");
    EXPECT_TRUE(b.line(row + 2).starts_with("SUM OF COST      ,N = ")) << b.line(row + 2);
}

INSTANTIATE_TEST_SUITE_P(Commands, SumOnThePrinter,
                         ::testing::Values(PrintedSum{"1.5", " 1.5 "}, PrintedSum{"250", " 250 "}, PrintedSum{"1", ""},
                                           PrintedSum{"0", ""}, PrintedSum{"-3", ""}));

TEST(Change, KeepsOnlyFieldCountValuesOfARecordWithASurplusSeparator) {
    Bench b({"NAME      ,A", "CITY      ,A"}, {}, "A\r\r\r");
    // Four values in a file of two fields. The record is written straight into slot 1, so the
    // count has to be set by hand as well.
    b.session.store.records[1] = "AB~C~D~";
    b.session.store.record_count = 1;
    change_records(b.session);
    EXPECT_EQ(b.lines(3, 7), (std::vector<std::string>{"( 1 )", "NAME      ,A: AB", "", "CITY      ,A: C", ""}));
    // Both values were kept with an empty answer, yet the record is rebuilt from the two fields,
    // so C survives and D is gone.
    EXPECT_EQ(b.session.store.records[1], "AB~C~");
}

}  // namespace
}  // namespace tallybox::testing
