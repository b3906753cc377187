/*
 * Calls select_records directly on a console with scripted keys and checks the bounds it returns
 * along with what it shows. A refused answer must leave one beep, the refusal line and, right
 * below it, the prompt to which the dialogue returns; the rest of the script then answers that
 * prompt. An empty file gives no range at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/record_selection.h"
#include "commands/session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A session on scripted keys, for calling record selection directly.
struct Bench : TestConsole {
    explicit Bench(std::string_view script) : TestConsole(typed(script)) {}
};

constexpr const char* kModePrompt = "Enter MODE: A(ALL), O(ONE), R(RANGE) ";
// The 7 is the record count set in the test body; the two must change together.
constexpr const char* kBeyondLast = "This file has ONLY  7  RECORDS";
constexpr const char* kIllegal = "** ILLEGAL ENTRY; Enter AGAIN **";
constexpr const char* kUpperBelowLower = "** ERROR: UPPER BOUND < LOWER BOUND; Enter AGAIN **";

// The typed keys hold the whole dialogue, including the answers after a refusal, and the bounds
// are those finally returned.
struct Answer {
    const char* typed;
    int lower, upper;
    const char* refusal;      // the line of a refused answer, or ""
    const char* asked_again;  // the prompt that follows the refusal
};

class RecordSelection : public ::testing::TestWithParam<Answer> {};

TEST_P(RecordSelection, YieldsBoundsWithinTheFile) {
    const Answer& a = GetParam();
    Bench b(a.typed);
    // Setting the count is enough: the bounds are worked out without any record being stored.
    b.session.store.record_count = 7;
    const std::optional<RecordRange> range = select_records(b.session);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->lower_bound, a.lower);
    EXPECT_EQ(range->upper_bound, a.upper);
    const std::string refusal = a.refusal;
    // An accepted answer ends here, and it must not have beeped.
    if (refusal.empty()) {
        EXPECT_EQ(b.display.beeps, 0);
        return;
    }
    EXPECT_EQ(b.display.beeps, 1);
    const int row = b.row_of(refusal);
    ASSERT_NE(row, 0) << "no refusal line for " << a.typed;
    EXPECT_EQ(b.console.grid().trimmed_line(row), refusal);
    // Read untrimmed, since the prompts end in a blank that trimming would remove.
    EXPECT_TRUE(b.console.grid().line(row + 1).starts_with(a.asked_again)) << b.console.grid().line(row + 1);
}

// Where the dialogue resumes depends on the refusal. After 4 and 2 the bounds are merely in the
// wrong order, so the lower bound is asked again and 3 and 5 are taken; other refusals go back to
// the mode question. A low lower bound is raised to 1, but an upper bound of 0 is not: with 2
// below it, it is refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, RecordSelection,
    ::testing::Values(Answer{"A\r", 1, 7, "", ""},
                      Answer{"O\r7\r", 7, 7, "", ""},
                      Answer{"O\r1\r", 1, 1, "", ""},
                      Answer{"R\r0\r3\r", 1, 3, "", ""},  // a lower bound below 1 is 1
                      Answer{"R\r\r3\r", 1, 3, "", ""},  // an empty answer is 0
                      Answer{"R\r-40\r2\r", 1, 2, "", ""},
                      Answer{"R\r5\r5\r", 5, 5, "", ""},
                      Answer{"R\r1\r7\r", 1, 7, "", ""},
                      Answer{"O\r8\rA\r", 1, 7, kBeyondLast, kModePrompt},
                      Answer{"O\r0\rO\r2\r", 2, 2, kBeyondLast, kModePrompt},  // WHICH ONE below 1 is no record
                      Answer{"O\r-2\rA\r", 1, 7, kBeyondLast, kModePrompt},
                      Answer{"O\r\rA\r", 1, 7, kBeyondLast, kModePrompt},
                      Answer{"R\r9\rA\r", 1, 7, kBeyondLast, kModePrompt},  // the upper bound is not asked
                      Answer{"R\r2\r8\rA\r", 1, 7, kBeyondLast, kModePrompt},
                      Answer{"R\r4\r2\r3\r5\r", 3, 5, kUpperBelowLower, "Enter LOWER BOUND ? "},
                      Answer{"R\r2\r0\r2\r2\r", 2, 2, kUpperBelowLower, "Enter LOWER BOUND ? "},
                      Answer{"a\rA\r", 1, 7, kIllegal, kModePrompt},
                      Answer{" A\rA\r", 1, 7, kIllegal, kModePrompt},
                      Answer{"A \rA\r", 1, 7, kIllegal, kModePrompt},
                      Answer{"ALL\rA\r", 1, 7, kIllegal, kModePrompt},
                      Answer{"\rA\r", 1, 7, kIllegal, kModePrompt},
                      Answer{"X\rR\r6\r7\r", 6, 7, kIllegal, kModePrompt}));

TEST(RecordSelectionOfAnEmptyFile, EndsTheCommandWithoutAQuestion) {
    // The script is empty because no key may be needed; the count of a new store is 0.
    Bench b("");
    EXPECT_FALSE(select_records(b.session));
    EXPECT_EQ(b.console.grid().trimmed_line(1), "FILE IS EMPTY");
    EXPECT_EQ(b.console.grid().trimmed_line(2), "");
    EXPECT_EQ(b.display.beeps, 0);
}

}  // namespace
}  // namespace tallybox::testing
