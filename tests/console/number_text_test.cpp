#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace tallybox {
namespace {

struct IntegerCase {
    std::int16_t value;
    const char* text;
};

class IntegerNumberText : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerNumberText, SignPositionThenDigits) {
    EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerNumberText,
                         ::testing::Values(IntegerCase{5, " 5"}, IntegerCase{-12, "-12"}, IntegerCase{100, " 100"},
                                           IntegerCase{0, " 0"}, IntegerCase{32767, " 32767"},
                                           IntegerCase{-32768, "-32768"}, IntegerCase{-1, "-1"}));

struct DoubleCase {
    double value;
    const char* text;
};

class DoubleNumberText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleNumberText, RoundedTo16Digits) {
    EXPECT_EQ(number_text(GetParam().value), GetParam().text) << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DoubleNumberText,
    ::testing::Values(DoubleCase{1.5, " 1.5"}, DoubleCase{0.25, " .25"}, DoubleCase{-0.5, "-.5"},
                      DoubleCase{0.0001, " .0001"}, DoubleCase{1.0 / 3.0, " .3333333333333333"},
                      // The double nearest 2/3 is 0.66666666666666662965...: its 17th digit is 2.
                      DoubleCase{2.0 / 3.0, " .6666666666666666"},
                      DoubleCase{1234567890123456.0, " 1234567890123456"}, DoubleCase{1e16, " 1D+16"},
                      DoubleCase{12345678901234567.0, " 1.234567890123457D+16"}, DoubleCase{1.5e-16, " 1.5D-16"},
                      DoubleCase{1e-16, " .0000000000000001"}, DoubleCase{12.5, " 12.5"}));

INSTANTIATE_TEST_SUITE_P(
    Zero, DoubleNumberText,
    ::testing::Values(DoubleCase{0.0, " 0"}, DoubleCase{-0.0, " 0"}));

// The 17th significant digit of the exact value decides, 5 and above rounding
// the magnitude up, even on an exact tie and whatever the digits after it.
INSTANTIATE_TEST_SUITE_P(
    SeventeenthDigit, DoubleNumberText,
    ::testing::Values(
        DoubleCase{1234567890123456.5, " 1234567890123457"},    // exact tie, the even digit below
        DoubleCase{-1234567890123456.5, "-1234567890123457"},   // magnitude rounds up
        DoubleCase{1234567890123455.5, " 1234567890123456"},    // exact tie, the even digit above
        DoubleCase{1234567890123456.25, " 1234567890123456"},   // 17th digit 2
        DoubleCase{1234567890123456.75, " 1234567890123457"},   // 17th digit 7
        DoubleCase{0.1 + 0.2, " .3"},                          // 0.30000000000000004440...
        DoubleCase{0.1 + 0.7, " .7999999999999999"},           // 0.79999999999999993338...
        DoubleCase{0.13714285714285715, " .1371428571428571"},  // ...1571|4967: not rounded twice
        DoubleCase{9.95, " 9.949999999999999"},                 // 9.94999999999999928945...
        DoubleCase{2.0 - std::ldexp(1.0, -52), " 2"},           // 1.99999999999999977795...: carries through
        DoubleCase{1e23, " 9.999999999999999D+22"}));          // 99999999999999991611392

// Fixed form holds at most 16 digits before the point and reaches at most the
// 16th place after it; everything else takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    FixedOrExponent, DoubleNumberText,
    ::testing::Values(DoubleCase{1e15, " 1000000000000000"}, DoubleCase{9999999999999998.0, " 9999999999999998"},
                      DoubleCase{-100.0, "-100"}, DoubleCase{123.456, " 123.456"},
                      DoubleCase{1.2e-15, " .0000000000000012"}, DoubleCase{1.23e-15, " 1.23D-15"},
                      DoubleCase{1e-17, " 1D-17"}, DoubleCase{-1.5e-17, "-1.5D-17"},
                      DoubleCase{1.7014118346046923e38, " 1.701411834604692D+38"},
                      DoubleCase{-2.5e20, "-2.5D+20"}, DoubleCase{1e-5, " .00001"},
                      // 0.07 is 0.070000000000000006661...: the rounded last digit
                      // would stand in the 17th place after the point.
                      DoubleCase{0.07, " 7.000000000000001D-02"}, DoubleCase{0.5, " .5"}));

TEST(TwoColumnNumber, RightAlignedWithoutSignPosition) {
    EXPECT_EQ(two_column_number(0), " 0");
    EXPECT_EQ(two_column_number(1), " 1");
    EXPECT_EQ(two_column_number(9), " 9");
    EXPECT_EQ(two_column_number(10), "10");
    EXPECT_EQ(two_column_number(21), "21");
    EXPECT_EQ(two_column_number(99), "99");
}

}  // namespace
}  // namespace tallybox
