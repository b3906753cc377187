/*
 * Checks how a record, a string whose values each end in a tilde, is split into the slots of a
 * store and built up again. The splitting cases run from a table through one test body; the
 * building tests go up to the limit of 255 characters and check that a refused value changes
 * nothing. In both directions the values stand in slots 1 and up.
 */
#include <gtest/gtest.h>

#include "records/store.h"

namespace tallybox {
namespace {

struct Split {
    const char* record;
    int k;
    std::vector<std::string> values;
};

class FieldSplitting : public ::testing::TestWithParam<Split> {};

TEST_P(FieldSplitting, FillsSlotsOneToK) {
    Store store;
    for (auto& v : store.field_values) v = "untouched";
    store.field_values[0] = "";
    split_fields(store, GetParam().record, GetParam().k);
    const auto& expected = GetParam().values;
    for (std::size_t j = 0; j < expected.size(); ++j)
        EXPECT_EQ(store.field_values[j + 1], expected[j]) << "field " << j + 1;
    // The slot behind the last expected value keeps its marker: with k = 1 the split stops after
    // SMITH although two more values follow, and with k = 0 slot 1 itself stays as it was.
    EXPECT_EQ(store.field_values[expected.size() + 1], "untouched");
    EXPECT_EQ(store.field_values[0], "");
}

INSTANTIATE_TEST_SUITE_P(
    Records, FieldSplitting,
    ::testing::Values(Split{"SMITH~BOSTON~12.50~", 3, {"SMITH", "BOSTON", "12.50"}},
                      Split{"SMITH~BOSTON~12.50~", 1, {"SMITH"}},
                      Split{"A~~C~", 3, {"A", "", "C"}},
                      Split{"~~~", 3, {"", "", ""}},
                      Split{"AB~C~D~", 2, {"AB", "C"}},
                      Split{"SMITH~BOSTON~", 0, {}},
                      // Fewer separators than fields: never past the string.
                      Split{"SMITH~BOSTON", 3, {"SMITH", "BOSTON", ""}},
                      Split{"", 2, {"", ""}}));

TEST(RecordBuilding, RecordOf255CharactersIsTheLimit) {
    std::string record;
    ASSERT_TRUE(append_value(record, std::string(200, 'A')));
    std::string last(53, 'B');  // 201 + 53 = 254
    std::string refused = record;
    // 200 characters and their tilde make 201; 54 more with a tilde would make 256, one over the
    // limit, while 53 give exactly 255.
    EXPECT_FALSE(append_value(refused, last + "B"));
    EXPECT_EQ(refused, record) << "a refused value leaves the record unchanged";
    ASSERT_TRUE(append_value(record, last));
    EXPECT_EQ(record.size(), 255u);
    EXPECT_EQ(record.back(), '~');
}

TEST(RecordBuilding, BuildsFromTheFieldValues) {
    Store store;
    store.field_values[1] = "SMITH";
    store.field_values[2] = "42";
    std::string record = "old";
    ASSERT_TRUE(build_record(store, 2, record));
    EXPECT_EQ(record, "SMITH~42~");
    store.field_values[2] = std::string(250, 'X');
    EXPECT_FALSE(build_record(store, 2, record));
    EXPECT_EQ(record, "SMITH~42~");
}

}  // namespace
}  // namespace tallybox
