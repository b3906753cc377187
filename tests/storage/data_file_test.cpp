/*
 * Checks the two directions of the data file format against each other: data_file_bytes turns a
 * store into bytes, and read_data_file turns bytes into a store, a stored name, notes and a
 * problem text that is empty on success. The first tests fix the written bytes literally. The
 * round trips then feed such bytes to the reader and write the result once more. The last tests
 * hand the reader bytes with something added or damaged. friends_store is the small example they
 * share, and backup_file_name is checked on names alone.
 */
#include "storage/data_file.h"
#include "storage/data_file_reading.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tallybox {
namespace {

// Definitions and records count from 1. A definition is the name padded to field_name_width, a
// comma and a type letter: AGE and 7 blanks fill the width of 10.
Store friends_store() {
    Store s;
    s.file_title = "MY FRIENDS";
    s.field_count = 2;
    s.field_name_width = 10;
    s.field_definitions[1] = "NAME      ,A";
    s.field_definitions[2] = "AGE       ,N";
    s.record_count = 2;
    s.records[1] = "SMITH~42~";
    s.records[2] = "JONES~37~";
    return s;
}

// The size is checked first, so that a slip in the literal itself shows up as such. It adds up as
// 24 bytes for the name and title line, 12 for the three numbers, 30 for the definitions, 13 for
// each of the two records and 1 for the end-of-file mark, line ends included.
TEST(DataFileBytes, TheFriendsFileIsItsNinetyThreeBytes) {
    const std::string expected =
        "FRIENDS.TBX,MY FRIENDS\r\n"
        " 2  2  10 \r\n"
        "\"NAME      ,A~AGE       ,N~\"\r\n"
        "\"SMITH~42~\"\r\n"
        "\"JONES~37~\"\r\n"
        "\x1a";
    ASSERT_EQ(expected.size(), 93u);
    EXPECT_EQ(data_file_bytes(friends_store(), "FRIENDS.TBX"), expected);
}

TEST(DataFileBytes, AFullRecordAndTwentyOneDefinitionsAreWrittenWhole) {
    Store s;
    s.file_title = "BIG";
    s.field_name_width = 10;
    s.field_count = 21;
    for (int j = 1; j <= 21; ++j) s.field_definitions[static_cast<std::size_t>(j)] = std::string(10, 'F') + ",A";
    s.record_count = 1;
    s.records[1] = std::string(254, 'X') + "~";
    std::string bytes = data_file_bytes(s, "BIG.TBX");
    std::string line3 = "\"";
    for (int j = 1; j <= 21; ++j) line3 += std::string(10, 'F') + ",A~";
    line3 += "\"";
    // Each definition takes 10 + 2 characters and a tilde, so 21 of them are 273, and the two
    // quotes make 275. The limit of 255 for a record thus must not be applied to the line of
    // definitions.
    ASSERT_EQ(line3.size(), 275u);
    EXPECT_EQ(bytes, "BIG.TBX,BIG\r\n 1  21  10 \r\n" + line3 + "\r\n\"" + s.records[1] + "\"\r\n\x1a");
}

TEST(DataFileBytes, AFileWithoutFieldsOrRecordsIsThreeLines) {
    Store s;
    s.file_title = "NOTHING";
    EXPECT_EQ(data_file_bytes(s, "E.TBX"), "E.TBX,NOTHING\r\n 0  0  0 \r\n\"\"\r\n\x1a");
}

struct LineOne {
    const char* name;
    const char* title;
    const char* line;
};

class DataFileLineOne : public ::testing::TestWithParam<LineOne> {};

// An item needs quotes when it holds a comma or a line end, or starts or ends with a blank, since
// unquoted it would come back shortened. A double quote further inside the title does no harm and
// is written as it is, and an empty title stays empty without quotes.
TEST_P(DataFileLineOne, QuotesOnlyWhatTheReaderWouldCut) {
    Store s = friends_store();
    s.file_title = GetParam().title;
    std::string bytes = data_file_bytes(s, GetParam().name);
    // The comparison stops at the first line end, so for the title that holds one the expected
    // text is just its opening quote and first half.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileLineOne,
    ::testing::Values(LineOne{"FRIENDS.TBX", "MY FRIENDS", "FRIENDS.TBX,MY FRIENDS"},
                      LineOne{"S.TBX", "SALES, 1987", "S.TBX,\"SALES, 1987\""},
                      LineOne{"S.TBX", " INDENTED", "S.TBX,\" INDENTED\""},
                      LineOne{"S.TBX", "TRAILING ", "S.TBX,\"TRAILING \""},
                      LineOne{"A,B.TBX", "T", "\"A,B.TBX\",T"},
                      LineOne{"S.TBX", "", "S.TBX,"},
                      LineOne{"S.TBX", "IT'S \"OK\"", "S.TBX,IT'S \"OK\""},
                      // A quoted title of a loaded file may hold a line end (found by fuzzing).
                      LineOne{"S.TBX", "TWO\r\nLINES", "S.TBX,\"TWO"}));

// Every well-formed store comes back from its own bytes as it was written.
struct RoundTrip {
    const char* what;
    Store store;
};

// The store comes in by value, so a case can alter its own copy and hand it on within one
// expression of the table.
Store with(Store s, auto change) {
    change(s);
    return s;
}

class DataFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DataFileRoundTrip, ReadsBackWhatWasWritten) {
    const Store& written = GetParam().store;
    std::string bytes = data_file_bytes(written, "ROUND.TBX");
    DataFileReading r = read_data_file(bytes);
    ASSERT_EQ(r.problem, "") << GetParam().what;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.stored_name, "ROUND.TBX");
    const Store& read = r.store;
    EXPECT_EQ(read.file_title, written.file_title);
    EXPECT_EQ(read.record_count, written.record_count);
    EXPECT_EQ(read.field_count, written.field_count);
    EXPECT_EQ(read.field_name_width, written.field_name_width);
    for (int j = 1; j <= written.field_count; ++j)
        EXPECT_EQ(read.field_definitions[static_cast<std::size_t>(j)],
                  written.field_definitions[static_cast<std::size_t>(j)]);
    for (int i = 1; i <= written.record_count; ++i)
        EXPECT_EQ(read.records[static_cast<std::size_t>(i)], written.records[static_cast<std::size_t>(i)]);
    // Writing the store that was read catches a loss that the comparisons above do not look at,
    // such as a slot they do not cover.
    EXPECT_EQ(data_file_bytes(read, r.stored_name), bytes) << "and writes the same bytes again";
}

// The cases sit on the format's limits. 251 letters and the 4 characters of "~37~" make a record
// of exactly 255. The definitions of width 4 run from "F01 " to "F21 ", since 100 + j without its
// first digit is always two digits long, and their one record is 21 tildes, that is 21 empty
// values. The last case fills every record slot up to kRecordLimit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileRoundTrip,
    ::testing::Values(
        RoundTrip{"the friends file", friends_store()},
        RoundTrip{"a record of 255 characters",
                  with(friends_store(), [](Store& s) { s.records[2] = std::string(251, 'J') + "~37~"; })},
        RoundTrip{"commas in values", with(friends_store(), [](Store& s) { s.records[1] = "SMITH, JOHN~42~"; })},
        RoundTrip{"21 definitions of width 4",
                  with(Store{},
                       [](Store& s) {
                           s.file_title = "WIDE";
                           s.field_name_width = 4;
                           s.field_count = 21;
                           for (int j = 1; j <= 21; ++j)
                               s.field_definitions[static_cast<std::size_t>(j)] =
                                   "F" + std::to_string(100 + j).substr(1) + " ,N";
                           s.record_count = 1;
                           s.records[1] = std::string(21, '~');
                       })},
        RoundTrip{"no records", with(friends_store(), [](Store& s) { s.record_count = 0; })},
        RoundTrip{"a title with blanks inside", with(friends_store(), [](Store& s) { s.file_title = "A  B C"; })},
        RoundTrip{"a title with a comma", with(friends_store(), [](Store& s) { s.file_title = "SALES, 1987"; })},
        RoundTrip{"a title with outer blanks", with(friends_store(), [](Store& s) { s.file_title = "  PADDED  "; })},
        RoundTrip{"301 records", with(friends_store(), [](Store& s) {
                      s.record_count = kRecordLimit;
                      for (int i = 1; i <= kRecordLimit; ++i)
                          s.records[static_cast<std::size_t>(i)] = "N" + std::to_string(i) + "~" + std::to_string(i) + "~";
                  })}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores in the name of a case, so "no
        // records" becomes "no_records". The cast matters because isalnum is undefined for a
        // negative char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The text after the last dot gives way to BAK, so A.B.C becomes A.B.BAK. A dot in a folder's name
// does not count, which is why sub.d/FILE just gets the extension added. A name that already ends
// in BAK, in either case, gets a second one, because its backup would otherwise be the file
// itself.
TEST(BackupFileName, TakesTheExtensionsPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"FRIENDS.TBX", "FRIENDS.BAK"}, {"friends.tbx", "friends.BAK"}, {"B:DATA.TBX", "B:DATA.BAK"},
        {"X.BAK", "X.BAK.BAK"},         {"x.bak", "x.bak.BAK"},         {"sub.d/FILE", "sub.d/FILE.BAK"},
        {"A.B.C", "A.B.BAK"},
    };
    for (const auto& [name, backup] : cases) EXPECT_EQ(backup_file_name(name), backup) << name;
}

TEST(DataFileReading, IgnoresWhatFollowsTheEndOfFileMark) {
    // The written bytes already end with the mark, so the third record line and the zero bytes
    // land behind it and must not raise the count.
    std::string bytes = data_file_bytes(friends_store(), "FRIENDS.TBX") + "\"JUNK~\"\r\n" + std::string(40, '\0');
    DataFileReading r = read_data_file(bytes);
    EXPECT_EQ(r.problem, "");
    EXPECT_EQ(r.store.record_count, 2);
}

// Blanks after the last line end (found by fuzzing) made the item read fail
// and LOAD end the program; they are no record.
TEST(DataFileReading, BlanksAfterTheLastLineAreNoRecord) {
    std::string friends = data_file_bytes(friends_store(), "FRIENDS.TBX");
    friends.pop_back();  // the end-of-file mark
    DataFileReading r = read_data_file(friends + "   ");
    EXPECT_EQ(r.problem, "");
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.store.record_count, 2);
    // The same blanks where the definitions belong are no line either: the header promises one
    // field, so the file is refused.
    EXPECT_EQ(read_data_file("F.TBX,T\r\n 0  1  10 \r\n  \x1a").problem,
              "** NOT A DATA FILE: IT HAS NO LINE OF FIELD DEFINITIONS **");
}

// Damaged files that LOAD refuses rather than take in, because SAVE could
// not write their store back: a record line that has lost its opening
// quote brings its closing one in as data (found by fuzzing).
struct Damaged {
    const char* what;
    const char* bytes;
    const char* problem;
};

class DataFileDamage : public ::testing::TestWithParam<Damaged> {};

TEST_P(DataFileDamage, IsRefusedWithAReason) {
    DataFileReading r = read_data_file(GetParam().bytes);
    EXPECT_EQ(r.problem, GetParam().problem) << GetParam().what;
}

// In the first case the unquoted line is read as SMITH~" with the quote as part of the value, and
// a quote inside a record cannot be written back between quotes. In the second the title's closing
// quote stands one line too late.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileDamage,
    ::testing::Values(
        Damaged{"a record line without its opening quote",
                "F.TBX,T\r\n 2  1  10 \r\n\"NAME      ,A~\"\r\nSMITH~\"\r\n\"JONES~\"\r\n\x1a",
                "** NOT A DATA FILE: RECORD 1 HOLDS A DOUBLE QUOTE **"},
        // A title read across its line end would take the lines after it.
        Damaged{"a quoted title that its line does not close",
                "F.TBX,\"TWO\r\nLINES\"\r\n 0  1  10 \r\n\"NAME      ,A~\"\r\n\x1a",
                "** NOT A DATA FILE: A DOUBLE QUOTE IN ITS FIRST LINE IS NOT CLOSED **"}));

}  // namespace
}  // namespace tallybox
