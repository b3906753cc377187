/*
 * Checks reading, writing and name checking of data files on strings in memory, so no case touches
 * a disk. Each read case is a table row of bytes and a script; read_all() plays the script on a
 * fresh reader, and the parameterized test compares everything it returned at once. Reads past the
 * end, the writer's output and the name check have tests of their own.
 */
#include "console/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failure.h"
#include "support/fakes.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A script of reads: 't' a text item, 'l' a line.
std::vector<std::string> read_all(std::string bytes, std::string_view script) {
    TextFileReader file(std::move(bytes));
    std::vector<std::string> values;
    for (char op : script) {
        if (op == 't') values.push_back(file.read_text());
        if (op == 'l') values.push_back(file.read_line());
    }
    // The last value tells whether the script used up the input, so a case also fails when items
    // are left over.
    values.push_back(file.at_end() ? "<end>" : "<more>");
    return values;
}

struct Reads {
    const char* what;
    std::string bytes;
    const char* script;
    std::vector<std::string> values;
};

class TextFileReads : public ::testing::TestWithParam<Reads> {};

TEST_P(TextFileReads, GiveTheItemsAndLinesOfTheFile) {
    EXPECT_EQ(read_all(GetParam().bytes, GetParam().script), GetParam().values) << GetParam().what;
}

// After the quoted "D" the reader must also take its line feed, or the line read that follows
// would give "" instead of " 2  10 ". The code 0 case passes its length, 5, because a plain
// literal would end at the 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReads,
    ::testing::Values(
        Reads{"a quoted comma", "\"A,B\"\r\n", "t", {"A,B", "<end>"}},
        Reads{"outer blanks", "  ABC  \r\n", "t", {"ABC", "<end>"}},
        Reads{"text after a closing quote", "\"AB\"D,E\r\n", "tt", {"AB", "D", "<more>"}},
        Reads{"quotes spanning a line end", "\"A\r\nB\"\r\n", "t", {"A\r\nB", "<end>"}},
        Reads{"a quote never closed", "\"OPEN", "t", {"OPEN", "<end>"}},
        Reads{"code 0 ignored", std::string("A\0B\r\n", 5), "t", {"AB", "<end>"}},
        Reads{"the mark ends the file", "X\r\n\x1aY\r\n", "t", {"X", "<end>"}},
        Reads{"a last line without a line end", "X\r\nLAST", "ll", {"X", "LAST", "<end>"}},
        Reads{"lines keep quotes, commas and blanks", " \"A\", B \r\n", "l", {" \"A\", B ", "<end>"}},
        Reads{"a line feed alone ends a line", "ONE\nTWO\r\n", "ll", {"ONE", "TWO", "<end>"}},
        Reads{"a line feed alone ends items", "A  ,B\nC\n\"D\"\n 2  10 \nE", "ttttlt",
              {"A", "B", "C", "D", " 2  10 ", "E", "<end>"}},
        Reads{"an empty line", "\r\nX\r\n", "ll", {"", "X", "<end>"}}));

TEST(TextFileReader, AQuotedItemOf300CharactersIsReadWhole) {
    std::string long_text(300, 'Q');
    EXPECT_EQ(read_all("\"" + long_text + "\"\r\n", "t"), (std::vector<std::string>{long_text, "<end>"}));
}

TEST(TextFileReader, ReadingAtTheEndIsInputPastEnd) {
    for (std::string bytes : {std::string(""), std::string("\x1a"), std::string("X\r\n")}) {
        TextFileReader file(bytes);
        // Only the third input has a line to take first; the other two are at their end from the
        // start.
        if (!file.at_end()) file.read_line();
        EXPECT_TRUE(file.at_end());
        EXPECT_EQ(code_of([&] { file.read_text(); }), error::InputPastEnd);
        EXPECT_EQ(code_of([&] { file.read_line(); }), error::InputPastEnd);
    }
}

TEST(TextFileWriter, LinesEndInCarriageReturnAndLineFeedAndTheFileInOneMark) {
    TextFileWriter file;
    file.text("X");
    file.end_line();
    file.number(std::int16_t{5});
    file.number(std::int16_t{3});
    file.number(std::int16_t{8});
    file.end_line();
    file.text(std::string(300, 'L'));
    file.end_line();
    // Each number brings a blank on both sides, hence the two blanks between 5 and 3 and the one
    // before the line end.
    EXPECT_EQ(file.close(), "X\r\n 5  3  8 \r\n" + std::string(300, 'L') + "\r\n\x1a");

    TextFileWriter nothing;
    EXPECT_EQ(nothing.close(), "\x1a");
}

TEST(FileName, ANamePartIsNeededAndMayNotBeHidden) {
    for (const char* name : {"FRIENDS.TBX", "A", "B:DATA.TBX", "sub/x.tbx", "A..TBX"})
        EXPECT_TRUE(has_name_part(name)) << name;
    // Once drive and folder are taken off, these leave nothing or start with a dot; "A..TBX" above
    // passes because A comes first.
    for (const char* name : {"", ".TBX", "B:.TBX", "sub/", "sub/.TBX", "..", "..TBX", ".X.TBX"})
        EXPECT_FALSE(has_name_part(name)) << name;
}

}  // namespace
}  // namespace tallybox::testing
