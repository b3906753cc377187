#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "records/store.h"

namespace tallybox {
namespace {

std::vector<std::string> records_of(const Store& store) {
    return {store.records.begin() + 1, store.records.begin() + 1 + store.record_count};
}

Store store_of(const std::vector<std::string>& records) {
    Store store;
    for (const std::string& record : records) store.records[static_cast<std::size_t>(++store.record_count)] = record;
    return store;
}

struct Retyped {
    const char* before;
    const char* after;
};

class RecordEditing : public ::testing::TestWithParam<Retyped> {};

// CHANGE keeps only the part of a record that differs; whatever the two
// texts share at either end, UNDO and REDO must give back each of them whole.
TEST_P(RecordEditing, UndoGivesBackTheRecordAndRedoTheEditedOne) {
    Store store = store_of({"FIRST~", GetParam().before, "LAST~"});
    store.replace_record(2, GetParam().after);
    EXPECT_EQ(store.records[2], GetParam().after);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(records_of(store), (std::vector<std::string>{"FIRST~", GetParam().before, "LAST~"}));
    ASSERT_TRUE(store.redo());
    EXPECT_EQ(records_of(store), (std::vector<std::string>{"FIRST~", GetParam().after, "LAST~"}));
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordEditing,
    ::testing::Values(Retyped{"SMITH~BOSTON~42~", "SMITH~DENVER~42~"}, Retyped{"ABCABC~", "ABC~"},
                      Retyped{"ABC~", "ABCABC~"}, Retyped{"AAA~", "AAAA~"}, Retyped{"AAAA~", "A~"},
                      Retyped{"", "X~"}, Retyped{"X~", ""}, Retyped{"A~B~", "B~A~"},
                      Retyped{"SAME START~", "SAME START~AND MORE~"},
                      Retyped{"                                                                      x~", "y~"}));

// A full table in a random order and back: the order is kept in slot
// numbers of their own, whatever the records are.
TEST(StoreChanges, ASortOfAFullTableIsTakenBackAndPutBack) {
    std::vector<std::string> loaded;
    for (int i = 1; i <= kRecordLimit; ++i) loaded.push_back("R" + std::to_string(i % 17) + "~");
    Store store = store_of(loaded);
    std::vector<std::size_t> from(kRecordLimit + 1);
    std::iota(from.begin(), from.end(), 0);
    std::shuffle(from.begin() + 1, from.end(), std::mt19937(7));
    store.reorder_records(from, 1, false);
    std::vector<std::string> sorted;
    for (int i = 1; i <= kRecordLimit; ++i) sorted.push_back(loaded[from[static_cast<std::size_t>(i)] - 1]);
    EXPECT_EQ(records_of(store), sorted);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(records_of(store), loaded);
    ASSERT_TRUE(store.redo());
    EXPECT_EQ(records_of(store), sorted);
}

}  // namespace
}  // namespace tallybox
