/*
 * Checks how one typed line is split into the items a question asks for. The line, with the list
 * of expected types, goes to scan_items, which gives either a value for each type or one refusal
 * for the whole line: Redo when the line does not match the types, Overflow when a number does not
 * fit 16 bits. The cases are tables of line, types and expected result, run through a single
 * parameterized test that compares both results as text.
 */
#include "console/item_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallybox {
namespace {

const std::vector<ItemType> kInt{ItemType::Integer};
const std::vector<ItemType> kText{ItemType::Text};
const std::vector<ItemType> kTwoTexts{ItemType::Text, ItemType::Text};
const std::vector<ItemType> kTextInt{ItemType::Text, ItemType::Integer};
const std::vector<ItemType> kIntText{ItemType::Integer, ItemType::Text};
const std::vector<ItemType> kTwoInts{ItemType::Integer, ItemType::Integer};

using Values = std::vector<ItemValue>;

struct ScanCase {
    const char* line;
    // Points at one of the constant lists above, which live as long as the program, so a case can
    // be copied freely without the pointer going stale.
    const std::vector<ItemType>* types;
    ItemScan expected;
};

// GoogleTest finds this by its name and argument type, and a failing case is then shown by its
// typed line.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

// Turns a result into text so that a mismatch reads clearly. The tag keeps the text "0" apart from
// the number 0, and the brackets make blanks at either end of a text visible.
std::string describe(const ItemScan& scan) {
    if (auto* refusal = std::get_if<ItemRefusal>(&scan))
        return *refusal == ItemRefusal::Overflow ? "Overflow" : "Redo";
    std::string text;
    for (const auto& v : std::get<Values>(scan)) {
        if (auto* s = std::get_if<std::string>(&v))
            text += "text[" + *s + "] ";
        else
            text += "int[" + std::to_string(std::get<std::int16_t>(v)) + "] ";
    }
    return text;
}

class ScanItems : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanItems, AcceptsOrRefusesTheWholeLine) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(describe(scan_items(c.line, *c.types)), describe(c.expected));
}

// The cast picks the 16-bit alternative that describe reads back; v has to be within -32768 to
// 32767 to keep its value.
ItemValue I(int v) { return ItemValue{static_cast<std::int16_t>(v)}; }
ItemValue T(const char* s) { return ItemValue{std::string(s)}; }
const ItemScan kRedo = ItemRefusal::Redo;
const ItemScan kOverflow = ItemRefusal::Overflow;

// Blanks and tabs are skipped even between digits, so "1 2" is 12, and an empty item is 0. A sign
// or a point is enough to begin a number, which makes "-", "." and "-E2" zero, while an exponent
// letter or a type mark with nothing before it is refused. A comma begins a second item, so "12,"
// fails on the count.
INSTANTIATE_TEST_SUITE_P(
    OneInteger, ScanItems,
    ::testing::Values(ScanCase{"12x", &kInt, kRedo}, ScanCase{"  12  ", &kInt, Values{I(12)}},
                      ScanCase{"1 2", &kInt, Values{I(12)}}, ScanCase{"\t7\t", &kInt, Values{I(7)}},
                      ScanCase{"", &kInt, Values{I(0)}}, ScanCase{"   ", &kInt, Values{I(0)}},
                      ScanCase{"-5", &kInt, Values{I(-5)}}, ScanCase{"1.5E1", &kInt, Values{I(15)}},
                      ScanCase{"&HFF", &kInt, Values{I(255)}}, ScanCase{"12%", &kInt, Values{I(12)}},
                      ScanCase{"12,", &kInt, kRedo}, ScanCase{"1,2", &kInt, kRedo},
                      ScanCase{"\"5\"", &kInt, kRedo}, ScanCase{"abc", &kInt, kRedo},
                      ScanCase{"1.2.3", &kInt, kRedo}, ScanCase{"e1", &kInt, kRedo},
                      ScanCase{"E", &kInt, kRedo}, ScanCase{"d2", &kInt, kRedo},
                      ScanCase{"E2", &kInt, kRedo}, ScanCase{"-", &kInt, Values{I(0)}},
                      ScanCase{".", &kInt, Values{I(0)}}, ScanCase{"-E2", &kInt, Values{I(0)}},
                      ScanCase{"%", &kInt, kRedo}, ScanCase{"#", &kInt, kRedo}, ScanCase{"-%", &kInt, Values{I(0)}}));

// Halves round away from zero; the result must fit 16 bits.
INSTANTIATE_TEST_SUITE_P(
    IntegerRounding, ScanItems,
    ::testing::Values(ScanCase{"2.5", &kInt, Values{I(3)}}, ScanCase{"-2.5", &kInt, Values{I(-3)}},
                      ScanCase{"0.5", &kInt, Values{I(1)}}, ScanCase{"-0.5", &kInt, Values{I(-1)}},
                      ScanCase{"2.49", &kInt, Values{I(2)}}, ScanCase{"-0.4", &kInt, Values{I(0)}},
                      ScanCase{"32767", &kInt, Values{I(32767)}}, ScanCase{"-32768", &kInt, Values{I(-32768)}},
                      ScanCase{"32767.4", &kInt, Values{I(32767)}}, ScanCase{"-32768.4", &kInt, Values{I(-32768)}},
                      ScanCase{"32767.5", &kInt, kOverflow}, ScanCase{"-32768.5", &kInt, kOverflow},
                      ScanCase{"32768", &kInt, kOverflow}, ScanCase{"-32769", &kInt, kOverflow},
                      ScanCase{"40000", &kInt, kOverflow}, ScanCase{"1E39", &kInt, kOverflow},
                      ScanCase{"1E-39", &kInt, Values{I(0)}}));

// A quotation mark matters when it is the first thing after the blanks: it protects commas and
// outer blanks, and after the closing mark nothing but blanks may follow. A doubled mark is no
// escape, so "A""B" is refused. In O'Neil "Jr" the marks come later and are plain characters.
INSTANTIATE_TEST_SUITE_P(
    OneText, ScanItems,
    ::testing::Values(ScanCase{"A,B", &kText, kRedo}, ScanCase{"\"A,B\"", &kText, Values{T("A,B")}},
                      ScanCase{"\"AB\"C", &kText, kRedo}, ScanCase{"\"AB\" C", &kText, kRedo},
                      ScanCase{"\"A\"\"B\"", &kText, kRedo}, ScanCase{"  \"AB\"  ", &kText, Values{T("AB")}},
                      ScanCase{"\" A B \"", &kText, Values{T(" A B ")}},
                      ScanCase{"\"AB, C", &kText, Values{T("AB, C")}},  // no closing mark: rest of line
                      ScanCase{"\"\"", &kText, Values{T("")}}, ScanCase{"", &kText, Values{T("")}},
                      ScanCase{"    ", &kText, Values{T("")}}, ScanCase{" Smith  ", &kText, Values{T("Smith")}},
                      ScanCase{"\tSmith", &kText, Values{T("Smith")}},
                      ScanCase{"O'Neil \"Jr\"", &kText, Values{T("O'Neil \"Jr\"")}},
                      ScanCase{"A B  C", &kText, Values{T("A B  C")}}, ScanCase{"A,", &kText, kRedo}));

// The number of items must match exactly. An empty line is one empty item, too few for two texts,
// whereas a lone comma separates two empty items and is accepted, as zeros for integers. In
// "ABC,40000" the count and the form are right, so the refusal is Overflow and not Redo.
INSTANTIATE_TEST_SUITE_P(
    TwoItems, ScanItems,
    ::testing::Values(ScanCase{" Smith , John ", &kTwoTexts, Values{T("Smith"), T("John")}},
                      ScanCase{"X", &kTwoTexts, kRedo}, ScanCase{"", &kTwoTexts, kRedo},
                      ScanCase{",", &kTwoTexts, Values{T(""), T("")}},
                      ScanCase{"A,B,C", &kTwoTexts, kRedo},
                      ScanCase{"\"A,B\",C", &kTwoTexts, Values{T("A,B"), T("C")}},
                      ScanCase{"\"X\"  ,  \"Y\"", &kTwoTexts, Values{T("X"), T("Y")}},
                      ScanCase{"\"X\"Z,Y", &kTwoTexts, kRedo},
                      ScanCase{"ABC,12", &kTextInt, Values{T("ABC"), I(12)}},
                      ScanCase{"ABC,", &kTextInt, Values{T("ABC"), I(0)}},
                      ScanCase{"ABC, 2.5 ", &kTextInt, Values{T("ABC"), I(3)}},
                      ScanCase{"ABC,12x", &kTextInt, kRedo}, ScanCase{"ABC", &kTextInt, kRedo},
                      ScanCase{"ABC,40000", &kTextInt, kOverflow}, ScanCase{"12 , XYZ", &kIntText, Values{I(12), T("XYZ")}},
                      ScanCase{"12 X,Y", &kIntText, kRedo}, ScanCase{"1 , 2", &kTwoInts, Values{I(1), I(2)}},
                      ScanCase{"1,2,3", &kTwoInts, kRedo}, ScanCase{",", &kTwoInts, Values{I(0), I(0)}},
                      ScanCase{"7,x", &kTwoInts, kRedo}));

}  // namespace
}  // namespace tallybox
