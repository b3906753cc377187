/*
 * Checks how the number at the start of a text is read, through two entry points. number_reading
 * gives the value and throws a Failure when it is out of range; scan_number does not throw for
 * that but reports the value, the characters used and an overflow flag. Tables fix the accepted
 * forms, and a comparison with strtod then checks decimal values exactly.
 */
#include "console/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/failure.h"

namespace tallybox {
namespace {

struct ReadCase {
    const char* text;
    double value;
};

class NumberReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberReading, ReadsTheLeadingNumber) {
    // EXPECT_DOUBLE_EQ allows a few units in the last place and takes 0 and -0 as equal, so these
    // tables do not prove exact bits; the comparison with strtod does that.
    EXPECT_DOUBLE_EQ(number_reading(GetParam().text), GetParam().value) << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Examples, NumberReading,
                         ::testing::Values(ReadCase{"12abc", 12}, ReadCase{"abc", 0}, ReadCase{"-3.5", -3.5},
                                           ReadCase{".5", 0.5}, ReadCase{"1.5E3", 1500}, ReadCase{"1,5", 1},
                                           ReadCase{"$5", 0}, ReadCase{"&H10", 16}, ReadCase{"", 0}));

// Blanks are skipped even between digits, so " 1 2" is 12, but any other foreign character ends
// the number: in "12 x 3" the 3 is not joined on.
INSTANTIATE_TEST_SUITE_P(BlanksAnywhere, NumberReading,
                         ::testing::Values(ReadCase{" 1 2", 12}, ReadCase{"\t\n 7", 7}, ReadCase{"- 4", -4},
                                           ReadCase{"1 . 2 5", 1.25}, ReadCase{"1.5 E 2", 150},
                                           ReadCase{"2E - 1", 0.2}, ReadCase{"& H 1 F", 31}, ReadCase{"12 x 3", 12}));

// One sign and one point are allowed: "--5" gives 0 and "1.2.3" stops at 1.2. An exponent letter,
// E or D, without digits after it leaves the value alone, as in "4E+". A zero stays zero under a
// huge exponent and is no overflow.
INSTANTIATE_TEST_SUITE_P(SignPointExponent, NumberReading,
                         ::testing::Values(ReadCase{"+7", 7}, ReadCase{"-.25", -0.25}, ReadCase{"3.", 3},
                                           ReadCase{"1.2.3", 1.2}, ReadCase{"--5", 0}, ReadCase{"+-5", 0},
                                           ReadCase{"1.5e3", 1500}, ReadCase{"1.5D3", 1500}, ReadCase{"1.5d3", 1500},
                                           ReadCase{"25E-2", 0.25}, ReadCase{"25D+1", 250}, ReadCase{"4E", 4},
                                           ReadCase{"4E+", 4}, ReadCase{"4EX", 4}, ReadCase{"1E2E3", 100},
                                           ReadCase{"0E999", 0}, ReadCase{"e1", 0}, ReadCase{"E5", 0}));

INSTANTIATE_TEST_SUITE_P(TrailingTypeMark, NumberReading,
                         ::testing::Values(ReadCase{"12%", 12}, ReadCase{"3.5#", 3.5}, ReadCase{"4!", 4},
                                           ReadCase{"1E2#", 100}, ReadCase{"5%%", 5}));

// Without a letter after & the digits are octal: "&17" is 1 * 8 + 7 = 15, and "&18" stops before
// the 8 and gives 1.
INSTANTIATE_TEST_SUITE_P(HexAndOctal, NumberReading,
                         ::testing::Values(ReadCase{"&HFF", 255}, ReadCase{"&hff", 255}, ReadCase{"&HaB", 171},
                                           ReadCase{"&H1G", 1}, ReadCase{"&O17", 15}, ReadCase{"&o17", 15},
                                           ReadCase{"&17", 15}, ReadCase{"&18", 1}, ReadCase{"&O8", 0},
                                           ReadCase{"&H", 0}, ReadCase{"&", 0}));

// Too small a magnitude quietly becomes 0, as 1E-39 does, while too large a one is an error,
// tested below.
INSTANTIATE_TEST_SUITE_P(Range, NumberReading,
                         ::testing::Values(ReadCase{"1E38", 1e38}, ReadCase{"-1.7E38", -1.7e38},
                                           ReadCase{"1E-38", 1e-38}, ReadCase{"1E-39", 0}, ReadCase{"-1E-45", 0},
                                           ReadCase{"1E-400", 0},
                                           ReadCase{"123456789012345678901234567890", 1.2345678901234568e29}));

TEST(NumberReadingOverflow, BeyondTheRangeIsFatalErrorSix) {
    // The limit holds for both signs and for hex digits too; 1E400 is beyond even a double.
    for (const char* text : {"1E39", "-2E38", "1.8E38", "1E400", "&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}) {
        try {
            number_reading(text);
            ADD_FAILURE() << "no failure for \"" << text << "\"";
        } catch (const Failure& f) {
            EXPECT_EQ(f.code, error::Overflow) << text;
        }
        EXPECT_TRUE(scan_number(text).overflow) << text;
    }
}

// Decimal text reads as the C library's strtod reads it, bit for bit: the
// shapes a sort meets (amounts, long fractions, many digits, exponents,
// the edges of exactness), and a fixed-seed lot of random ones.
TEST(NumberReading, DecimalTextReadsToTheSameDoubleAsStrtod) {
    std::vector<std::string> texts = {"0",      "-0",        "0.1",   "123.45", "-7.25", ".5",  "5.",
                                      "9007199254740991",   "9007199254740992",   "9007199254740993",
                                      "12345678901234567890", "0.30000000000000004", "1.0000000000000000000001",
                                      "3.14159265358979323846", "0.0000000000000000000001", "1e22",
                                      "1.5E-7", "2.5D3", "-1E-39", "170141183460469231731687303715884105727"};
    std::uint64_t seed = 20;
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same texts in each run.
    // The shift drops the low bits, which vary least in a generator of this kind.
    auto next = [&seed] { return seed = seed * 6364136223846793005u + 1442695040888963407u, seed >> 33; };
    for (int n = 0; n < 20000; ++n) {
        std::string text = next() % 4 == 0 ? "-" : "";
        // The point goes in before digit number point, counted from 0. With 3 digits, point runs
        // from 0 to 4: 0 gives ".407", 1 gives "4.07", and 3 or 4 leave a whole number.
        std::uint64_t digits = 1 + next() % 24, point = next() % (digits + 2);
        for (std::uint64_t d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        if (next() % 8 == 0) text += "E" + std::to_string(static_cast<int>(next() % 60) - 30);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // strtod does not know D as an exponent letter, so its copy of the text gets E instead.
        std::string c_form = text;
        for (char& ch : c_form)
            if (ch == 'D') ch = 'E';
        double expected = std::strtod(c_form.c_str(), nullptr);
        // Some random texts are out of range, so the scan is used here: number_reading would
        // throw.
        NumberScan scan = scan_number(text);
        if (scan.overflow || std::fabs(expected) < 2.938735877055719e-39) continue;  // not values of the system
        EXPECT_EQ(scan.value, expected) << "\"" << text << "\"";
        EXPECT_EQ(std::signbit(scan.value), std::signbit(expected)) << "\"" << text << "\"";
    }
}

TEST(NumberScan, CountsTheCharactersTakenWithTrailingBlanks) {
    EXPECT_EQ(scan_number("12x").used, 2u);
    // The count takes in the leading blank, the one between the digits and the two before the
    // comma: 6 in all.
    EXPECT_EQ(scan_number(" 1 2  ,3").used, 6u);
    EXPECT_EQ(scan_number("1.5E3%,").used, 6u);
    EXPECT_EQ(scan_number("abc").used, 0u);
    // An exponent with no number before it is not taken; a sign or a point
    // before the letter still starts a number.
    EXPECT_EQ(scan_number("e1").used, 0u);
    EXPECT_EQ(scan_number("e1").value, 0);
    EXPECT_EQ(scan_number(" D2").used, 1u);
    EXPECT_EQ(scan_number("-e1").used, 3u);
    EXPECT_EQ(scan_number("+e1").used, 3u);
    EXPECT_EQ(scan_number(".E2").used, 3u);
    // A type mark needs something before it as well: alone it is not taken, but after a sign it
    // is.
    EXPECT_EQ(scan_number("%").used, 0u);
    EXPECT_EQ(scan_number("-!").used, 2u);
    EXPECT_EQ(scan_number("+%").used, 2u);
    EXPECT_EQ(scan_number("&H1F,").used, 4u);
    EXPECT_FALSE(scan_number("1E38").overflow);
}

}  // namespace
}  // namespace tallybox
