/*
 * Types DELETE dialogues into a file of five one-letter records, then checks the screen, the store
 * and what a later LIST shows. Records fill the slots from 1 to record_count without gaps, and the
 * slots after them are empty strings; a deletion has to keep both true.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

ScriptedSession five_records() {
    auto s = ScriptedSession::new_file("LETTERS", {"NAME,A"});
    s.add({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
    return s;
}

constexpr const char* kMode = "Enter MODE: A(ALL), O(ONE), R(RANGE)";

struct Deletion {
    const char* answers;
    std::vector<std::string> dialogue;  // the whole screen of DELETE
    std::vector<std::string> left;      // the values that stay, in order
};

class Delete : public ::testing::TestWithParam<Deletion> {};

TEST_P(Delete, RemovesTheSelectedRecordsAndClosesTheGap) {
    const Deletion& d = GetParam();
    auto s = five_records();
    s.type("DELETE\r").type(d.answers);
    std::vector<std::string> screen = d.dialogue;
    screen.push_back("(COMMAND):");
    EXPECT_EQ(s.screen_lines(1, static_cast<int>(screen.size())), screen) << s.screen_dump();

    const Store& store = s.store();
    ASSERT_EQ(store.record_count, static_cast<int>(d.left.size()));
    // Slot 0 holds no record, so value i is expected in slot i + 1, with the tilde that ends a
    // stored value.
    for (std::size_t i = 0; i < d.left.size(); ++i) EXPECT_EQ(store.records[i + 1], d.left[i] + "~");
    // Moving records down is not enough: after 2 to 3 are removed, slots 4 and 5 must be emptied,
    // or the old D and E would remain there.
    for (int i = store.record_count + 1; i <= kRecordLimit; ++i) EXPECT_EQ(store.records[i], "") << "slot " << i;
    EXPECT_TRUE(store.unsaved);

    std::vector<std::string> listed = {"LETTERS"};
    // On an empty file LIST does not ask for a mode. An A typed after it would reach the command
    // prompt and start ADD.
    if (d.left.empty()) {
        s.type("LIST\r");
        listed.push_back("FILE IS EMPTY");
    } else {
        s.type("LIST\rA\r");
        listed.push_back(std::string(kMode) + " A");
        for (std::size_t i = 0; i < d.left.size(); ++i) {
            listed.push_back("( " + std::to_string(i + 1) + " )");
            listed.push_back("NAME      ,A: " + d.left[i]);
        }
    }
    EXPECT_EQ(s.screen_lines(1, static_cast<int>(listed.size())), listed) << s.screen_dump();
}

// Both bounds belong to the range: 2 to 3 removes B and C, and D moves from slot 4 to slot 2.
// Records 1 and 5 test the two ends, where four records have to move or none.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Delete,
    ::testing::Values(
        Deletion{"O\r1\r", {std::string(kMode) + " O", "WHICH ONE? 1"}, {"B", "C", "D", "E"}},
        Deletion{"R\r2\r3\r",
                 {std::string(kMode) + " R", "Enter LOWER BOUND ? 2", "Enter UPPER BOUND ? 3"},
                 {"A", "D", "E"}},
        Deletion{"O\r5\r", {std::string(kMode) + " O", "WHICH ONE? 5"}, {"A", "B", "C", "D"}},
        Deletion{"A\r", {std::string(kMode) + " A"}, {}}));

TEST(Delete, OnAnEmptyFileChangesNothing) {
    auto s = ScriptedSession::new_file("LETTERS", {"NAME,A"});
    s.type("DELETE\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"FILE IS EMPTY", "(COMMAND):"})) << s.screen_dump();
    EXPECT_FALSE(s.store().unsaved);
}

TEST(Delete, TheNextAddedRecordTakesTheFirstFreeNumber) {
    auto s = five_records();
    // Removing 1 to 4 moves E from slot 5 to slot 1, so F goes to slot 2 and not to its old
    // neighbour's slot 6.
    s.type("DELETE\rR\r1\r4\r");
    s.add({{"F"}});
    EXPECT_EQ(s.store().record_count, 2);
    EXPECT_EQ(s.store().records[1], "E~");
    EXPECT_EQ(s.store().records[2], "F~");
    EXPECT_EQ(s.store().records[3], "");
}

}  // namespace
}  // namespace tallybox::testing
