/*
 * Runs COUNT on small files and checks the lines it shows. The text is looked for in a record's
 * stored string, where a tilde follows each value, and a record is counted once however often it
 * holds the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

// The records are stored as "SMITH~BOSTON~", "JONES~PARIS~" and "SMITH, JOHN~LYON~". That is why
// "H~B" matches only the first, and why the comma in the third can be searched for only with a
// quoted answer.
ScriptedSession friends() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "CITY,A"});
    s.add({{"SMITH", "BOSTON"}, {"JONES", "PARIS"}, {"SMITH, JOHN", "LYON"}});
    return s;
}

constexpr const char* kPrompt = "COUNT - ENTER STRING TO SEARCH FOR? ";

struct Counting {
    const char* typed;
    const char* result;
};

class Count : public ::testing::TestWithParam<Counting> {};

TEST_P(Count, CountsTheRecordStringsThatHoldTheText) {
    const Counting& c = GetParam();
    auto s = friends();
    s.type("COUNT\r").type(c.typed).type("\r");
    std::string answer_line = kPrompt + std::string(c.typed);
    // Trailing blanks do not show in a screen line, so the expected line loses them too. For the
    // empty text this removes the blank at the end of the prompt itself.
    answer_line.erase(answer_line.find_last_not_of(' ') + 1);
    EXPECT_EQ(s.screen_lines(1, 3), lines({answer_line, c.result, "(COMMAND):"})) << s.screen_dump();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Count,
    ::testing::Values(Counting{"H~B", " 1 RECORDS MATCHED."},  // spans two fields
                      Counting{"~", " 3 RECORDS MATCHED."},
                      Counting{"", " 3 RECORDS MATCHED."},  // the empty text is in every record
                      Counting{"O", " 3 RECORDS MATCHED."},  // a record counts once
                      Counting{"  SMITH ", " 2 RECORDS MATCHED."},  // blanks around it are dropped
                      Counting{"\"SMITH, J\"", " 1 RECORDS MATCHED."},
                      Counting{"\" SMITH\"", "No matches"},  // quotes keep the blank
                      Counting{"boston", "No matches"}));

TEST(Count, AskAgainForAnAnswerWithACommaOutsideQuotes) {
    auto s = friends();
    // The comma splits the answer into two values where one is asked for, so the question comes
    // again before any counting is done.
    s.type("COUNT\r").type("SMITH, J\r").type("PARIS\r");
    EXPECT_EQ(s.screen_lines(1, 5), lines({std::string(kPrompt) + "SMITH, J", "?Redo from start",
                                           std::string(kPrompt) + "PARIS", " 1 RECORDS MATCHED.", "(COMMAND):"}))
        << s.screen_dump();
}

TEST(Count, OnAFileWithoutRecordsFindsNoMatches) {
    auto s = ScriptedSession::new_file("T", {"NAME,A"});
    // The second Enter answers with the empty text. It matched the 3 records above, but here there
    // is no record to hold it.
    s.type("COUNT\r\r");
    EXPECT_EQ(s.screen_lines(1, 3), lines({"COUNT - ENTER STRING TO SEARCH FOR?", "No matches", "(COMMAND):"}))
        << s.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
