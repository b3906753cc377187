#include "storage/save.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

const std::string kFriends =
    "FRIENDS.TBX,MY FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a";

ScriptedSession friends() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "AGE,N"});
    s.add({{"SMITH", "42"}, {"JONES", "37"}});
    return s;
}

TEST(Save, WritesTheFriendsFileAndShowsOnlyItsPrompt) {
    auto s = friends();
    ASSERT_TRUE(s.store().unsaved);
    s.type("SAVE\r").type("FRIENDS\r");
    EXPECT_EQ(s.files().files.at("FRIENDS.TBX"), kFriends);
    EXPECT_EQ(s.screen_lines(1, 3), lines({"Enter FILENAME for FILE being SAVED FRIENDS", "(COMMAND):", ""}))
        << s.screen_dump();
    EXPECT_EQ(s.store().file_name, "FRIENDS.TBX");
    EXPECT_FALSE(s.store().unsaved);
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Save, KeepsTheTypedCaseAndANameWithADot) {
    auto s = friends();
    s.type("SAVE\r").type("friends\r").type("SAVE\r").type("FRIENDS.OLD\r");
    EXPECT_EQ(s.files().files.at("friends.TBX").substr(0, 12), "friends.TBX,");
    EXPECT_EQ(s.files().files.at("FRIENDS.OLD").substr(0, 12), "FRIENDS.OLD,");
    EXPECT_EQ(s.files().files.size(), 2u);
}

TEST(Save, ASecondSaveReplacesTheFirst) {
    auto s = friends();
    s.type("SAVE\r").type("F\r").add({{"BROWN", "50"}}).type("SAVE\r").type("F\r");
    EXPECT_EQ(s.files().files.size(), 1u);
    EXPECT_NE(s.files().files.at("F.TBX").find(" 3  2  10 \r\n"), std::string::npos);
    EXPECT_NE(s.files().files.at("F.TBX").find("\"BROWN~50~\"\r\n\x1a"), std::string::npos);
}

TEST(Save, AFailedSaveSaysWhyKeepsTheRecordsAndTheOldFile) {
    for (int code : {error::DiskFull, error::PermissionDenied, error::PathFileAccessError, error::TooManyFiles}) {
        auto s = friends();
        s.file("FRIENDS.TBX", "OLD BYTES").failing_writes(code).type("SAVE\r").type("FRIENDS\r");
        EXPECT_EQ(s.screen_lines(2, 3),
                  lines({"** FILE NOT SAVED: " + std::string(error_message(code)) + " **", "(COMMAND):"}))
            << s.screen_dump();
        EXPECT_EQ(s.beeps(), 1);
        EXPECT_EQ(s.files().files.at("FRIENDS.TBX"), "OLD BYTES");
        EXPECT_EQ(s.files().files.size(), 1u);
        EXPECT_TRUE(s.store().unsaved);
        EXPECT_EQ(s.store().record_count, 2);
        EXPECT_EQ(s.store().records[2], "JONES~37~");
        EXPECT_FALSE(s.ended());
    }
}

TEST(Save, ANameWithoutANamePartCreatesNoHiddenFile) {
    for (const char* name : {"", ".TBX", ".HIDDEN", "SUB/"}) {
        auto s = friends();
        s.type("SAVE\r").type(name).type("\r");
        EXPECT_EQ(s.screen_line(2), "** FILE NOT SAVED: Bad file number **") << name << "\n" << s.screen_dump();
        EXPECT_TRUE(s.files().files.empty()) << name;
        EXPECT_TRUE(s.store().unsaved);
        s.type("SAVE\r").type("GOOD\r");
        EXPECT_EQ(s.files().files.count("GOOD.TBX"), 1u) << "another name still saves";
    }
}

TEST(Save, WhatIsSavedLoadsInTheNextRunWithATitleThatHoldsAComma) {
    auto s = ScriptedSession::new_file("\"SALES, 1987\"", {"REGION,A", "TOTAL,N"});
    s.add({{"NORTH, EAST", "1200"}, {"SOUTH", "800"}}).type("SAVE\r").type("SALES\r");
    ASSERT_EQ(s.store().file_title, "SALES, 1987");
    const std::string bytes = s.files().files.at("SALES.TBX");
    EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "SALES.TBX,\"SALES, 1987\"");

    ScriptedSession next;
    next.file("SALES.TBX", bytes).key(F2).type("SALES\r");
    EXPECT_EQ(next.screen_line(8), "SALES.TBX     SALES, 1987") << next.screen_dump();
    next.type("LIST\r").type("A\r");
    EXPECT_EQ(next.screen_lines(1, 7), lines({"SALES, 1987", "Enter MODE: A(ALL), O(ONE), R(RANGE) A", "( 1 )",
                                              "REGION    ,A: NORTH, EAST", "TOTAL     ,N: 1200", "( 2 )",
                                              "REGION    ,A: SOUTH"}))
        << next.screen_dump();
    next.type("SAVE\r").type("SALES\r");
    EXPECT_EQ(next.files().files.at("SALES.TBX"), bytes);
}

}  // namespace
}  // namespace tallybox::testing
