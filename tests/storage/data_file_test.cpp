#include "storage/data_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tallybox {
namespace {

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

TEST_P(DataFileLineOne, QuotesOnlyWhatTheReaderWouldCut) {
    Store s = friends_store();
    s.file_title = GetParam().title;
    std::string bytes = data_file_bytes(s, GetParam().name);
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
                      LineOne{"S.TBX", "IT'S \"OK\"", "S.TBX,IT'S \"OK\""}));

}  // namespace
}  // namespace tallybox
