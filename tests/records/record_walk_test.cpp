/*
 * Runs RecordWalk over a sample store and checks which record numbers it yields and what
 * store.field_values holds at each step. The walk splits a record into the store's shared
 * field_values before the loop body sees its number, so those values belong to the current step
 * only. Because walking overwrites that state, each test builds its own store through
 * sample_file().
 */
#include "records/record_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sample_records.h"

namespace tallybox::testing {
namespace {

Store sample_file() {
    Store store;
    fill_store(store, kSampleDefinitions, kSampleRecords);
    return store;
}

// The records the walk reaches, each checked to stand split into all its
// fields when it is reached.
std::vector<int> reached(Store& store, RecordRange range, const Match* match = nullptr) {
    std::vector<int> numbers;
    for (int i : RecordWalk(store, range, match)) {
        numbers.push_back(i);
        // Record numbers and field slots count from 1, the sample table from 0: record 4 is
        // checked against kSampleRecords[3], and its first value against field_values[1].
        const Values& values = kSampleRecords[static_cast<std::size_t>(i - 1)];
        for (std::size_t j = 0; j < values.size(); ++j)
            EXPECT_EQ(store.field_values[j + 1], values[j]) << "record " << i << ", field " << j + 1;
    }
    return numbers;
}

struct MatchCase {
    int compare_field;
    const char* search_text;
    // Record numbers in the order the walk yields them, since the vectors are compared element by
    // element.
    std::vector<int> passing;
};

class WalkWithAMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WalkWithAMatch, ReachesTheRecordsWhoseCompareFieldHoldsTheText) {
    const MatchCase& m = GetParam();
    Store store = sample_file();
    const Match match{m.compare_field, m.search_text};
    EXPECT_EQ(reached(store, all_records(store), &match), m.passing)
        << "field " << m.compare_field << ", text \"" << m.search_text << '"';
}

// Case and spaces count: " SMITH" finds "JOHN SMITH" in record 4 but not "SMITH" in record 1. The
// text must lie within one field, so "SMITH~BOSTON" finds nothing, and field numbers such as 0 or
// 4 reach no record even with the empty text.
INSTANTIATE_TEST_SUITE_P(Records, WalkWithAMatch,
                         ::testing::Values(MatchCase{2, "ON", {1, 2, 4}},  // record 3 holds "ON" in field 1 only
                                           MatchCase{1, "SMITH", {1, 4}}, MatchCase{1, "smith", {}},
                                           MatchCase{1, " SMITH", {4}},
                                           MatchCase{1, "JOHN", {4}},       // the later fields are those of record 4
                                           MatchCase{2, "", {1, 2, 3, 4}},  // the empty text is not in an empty value
                                           MatchCase{1, "SMITH~BOSTON", {}}, MatchCase{3, "1", {1, 3}},
                                           MatchCase{3, "7", {5}}, MatchCase{0, "", {}}, MatchCase{-1, "", {}},
                                           MatchCase{4, "", {}}, MatchCase{32767, "", {}}));

TEST(RecordWalk, ReachesOnlyRecordsWithinTheFile) {
    Store store = sample_file();
    // Ends beyond the five stored records are cut back to 1 and 5.
    for (RecordRange range : {RecordRange{0, 302}, RecordRange{-5, 30000}, RecordRange{-32768, 5}})
        EXPECT_EQ(reached(store, range), (std::vector<int>{1, 2, 3, 4, 5}));
    // A reversed range is empty, while equal ends give one record, as both ends are included.
    EXPECT_EQ(reached(store, {3, 2}), std::vector<int>{});
    EXPECT_EQ(reached(store, {4, 4}), std::vector<int>{4});
}

TEST(RecordWalk, SplitsOnlyTheFieldsAskedForAndLeavesTheRestAsTheyWere) {
    Store store = sample_file();
    // Marks the slots that a split of all fields would overwrite.
    store.field_values[2] = store.field_values[3] = "untouched";
    std::vector<std::string> firsts;
    for (int i : RecordWalk(store, {2, 3}, nullptr, 1)) {
        EXPECT_EQ(store.field_values[2], "untouched") << "record " << i;
        firsts.push_back(store.field_values[1]);
    }
    EXPECT_EQ(firsts, (std::vector<std::string>{"JONES", "ONSLOW"}));
}

TEST(RecordWalk, EachStepReadsTheStoreAsTheStepBeforeLeftIt) {
    Store store = sample_file();
    std::vector<std::string> names;
    for (int i : RecordWalk(store, all_records(store))) {
        names.push_back(store.field_values[1]);
        // Made while the walk stands on record 1; a walk that split record 2 ahead of time would
        // still yield "JONES".
        if (i == 1) store.records[2] = "CHANGED~X~1~";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SMITH", "CHANGED", "ONSLOW", "JOHN SMITH", "KIM"}));
}

}  // namespace
}  // namespace tallybox::testing
