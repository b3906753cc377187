/*
 * Runs SORT on small files and reads the new order from an ID field that numbers the records as
 * they were entered. The command first extracts a key from every record and then exchanges
 * records, so a key that cannot be read stops it before anything has moved. Most tests type the
 * dialogue into a scripted session; the last ones fill the store themselves and call sort_records.
 * The order among equal keys is checked too, since it follows from the exchange steps and not from
 * the order of entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/session.h"
#include "commands/commands.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A file of KEY (alphanumeric), AMOUNT (numeric) and ID, one record per
// key; the IDs tell where each record went. Numeric keys are typed through
// CHANGE, which takes values such as "abc" that ADD refuses in a numeric field.
ScriptedSession keyed(const std::vector<std::string>& keys, bool numeric) {
    // KEY is field 1, AMOUNT field 2 and ID field 3; the tests answer the sort question with these
    // numbers.
    auto s = ScriptedSession::new_file("T", {"KEY,A", "AMOUNT,N", "ID,A"});
    std::vector<std::vector<std::string>> records;
    for (std::size_t i = 0; i < keys.size(); ++i)
        records.push_back({numeric ? "X" : keys[i], "0", std::to_string(i + 1)});
    s.add(records);
    // Without keys there is no record to change, so the step is left out.
    if (numeric && !keys.empty()) {
        s.type("CHANGE\r").type("A\r");
        // Three answers per record: an empty one keeps KEY, the key goes into AMOUNT, and another
        // empty one keeps ID.
        for (const auto& key : keys) s.type("\r").type(key).type("\r\r");
    }
    return s;
}

// The IDs of the records, slot by slot.
std::vector<std::string> ids(ScriptedSession& s) {
    std::vector<std::string> result;
    Store& store = s.store();
    for (int i = 1; i <= store.record_count; ++i) {
        // split_fields leaves its result in the store's field_values, counted from 1, so each call
        // overwrites the values of the record before.
        split_fields(store, store.records[static_cast<std::size_t>(i)], 3);
        result.push_back(store.field_values[3]);
    }
    return result;
}

TEST(Sort, ShowsTheWholeDialogueOfAnAlphabeticSort) {
    auto s = keyed({"B", "A"}, false);
    s.type("SORT\r").type("1\r").type("N\r");
    EXPECT_EQ(s.screen_lines(1, 12),
              lines({"FIELD         NUMBER", "KEY       ,A   1", "AMOUNT    ,N   2", "ID        ,A   3", "",
                     "Enter FIELD NUMBER to be SORTED? 1", "Do you want to SORT by LAST WORD in FIELD (Y/N)? N",
                     "EXTRACTING KEY FIELD", "START OF SORT", "END OF SORT", "(COMMAND):", ""}))
        << s.screen_dump();
    EXPECT_EQ(ids(s), lines({"2", "1"}));
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Sort, NumericFieldAsksNoLastWordQuestion) {
    // As text "10" comes before "9" and nothing would move; as numbers 9 comes first, so the
    // expected order 2, 1 proves a numeric compare.
    auto s = keyed({"10", "9"}, true);
    s.type("SORT\r").type("2\r");
    EXPECT_EQ(s.screen_lines(6, 10), lines({"Enter FIELD NUMBER to be SORTED? 2", "EXTRACTING KEY FIELD",
                                            "START OF SORT", "END OF SORT", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_EQ(ids(s), lines({"2", "1"}));
}

TEST(Sort, FieldNumberOutsideTheFieldsIsRefusedAndTheListShownAgain) {
    for (const char* typed : {"0", "-1", "4"}) {
        auto s = keyed({"B", "A"}, false);
        s.type("SORT\r").type(typed).type("\r");
        EXPECT_EQ(s.screen_lines(6, 12),
                  lines({"Enter FIELD NUMBER to be SORTED? " + std::string(typed), "** Re-enter **",
                         "FIELD         NUMBER", "KEY       ,A   1", "AMOUNT    ,N   2", "ID        ,A   3", ""}))
            << s.screen_dump();
        EXPECT_EQ(s.beeps(), 1);
        // The command is still waiting for a field number, so the answer is typed without a new
        // SORT.
        s.type("1\r").type("N\r");
        EXPECT_EQ(ids(s), lines({"2", "1"})) << "the next answer is taken";
    }
}

TEST(Sort, ALoneExponentIsNoFieldNumber) {
    auto s = keyed({"B", "A"}, false);
    s.type("SORT\r").type("e\r");
    // This answer fails as a number, before any check against the fields: the question is repeated
    // without a beep and without the field list.
    EXPECT_EQ(s.screen_lines(6, 8), lines({"Enter FIELD NUMBER to be SORTED? e", "?Redo from start",
                                           "Enter FIELD NUMBER to be SORTED?"}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 0);
    s.type("1\r").type("N\r");
    EXPECT_EQ(ids(s), lines({"2", "1"}));
}

// The ids are the entry numbers in the order expected after the sort.
struct Order {
    std::vector<std::string> keys;
    std::vector<std::string> ids;
};

class SortOrderOfEqualKeys : public ::testing::TestWithParam<Order> {};

// Exchanges over the larger gaps decide where records with equal keys end.
TEST_P(SortOrderOfEqualKeys, IsTheOneTheHalvingGapsYield) {
    auto s = keyed(GetParam().keys, false);
    s.type("SORT\r").type("1\r").type("N\r");
    EXPECT_EQ(ids(s), GetParam().ids);
}

// Four records are compared at gap 2, then 1. For A B A A, gap 2 exchanges records 2 and 4, which
// gives 1 4 3 2, and gap 1 finds nothing to do. For B A C A B, gap 2 exchanges records 3 and 5,
// giving 1 2 5 4 3; gap 1 then moves 2 and 4 to the front and leaves 1 before 5.
INSTANTIATE_TEST_SUITE_P(Examples, SortOrderOfEqualKeys,
                         ::testing::Values(Order{{"A", "B", "A", "A"}, {"1", "4", "3", "2"}},
                                           Order{{"B", "A", "C", "A", "B"}, {"2", "4", "1", "5", "3"}}));

// One way of reading keys; the name becomes part of the test's name.
struct KeyKind {
    const char* name;
    bool numeric;
    const char* answer;  // to the last-word question; unused for numbers
    std::vector<std::string> values;
    std::vector<std::string> ids;
};

class SortKeys : public ::testing::TestWithParam<KeyKind> {};

TEST_P(SortKeys, OrderTheRecords) {
    const KeyKind& k = GetParam();
    auto s = keyed(k.values, k.numeric);
    s.type("SORT\r").type(k.numeric ? "2\r" : "1\r");
    // A numeric field has no last-word question, so an answer typed here would land at the command
    // prompt.
    if (!k.numeric) s.type(k.answer).type("\r");
    EXPECT_EQ(ids(s), k.ids) << s.screen_dump();
    // The cursor row counts from 0 and screen_line from 1, so the same number names the row above
    // the cursor.
    EXPECT_EQ(s.screen_line(s.cursor_row()), "END OF SORT");  // above the prompt
}

// Last words compare as SMITH, ADAMS, BROWN and the empty text, hence 4, 2, 3, 1. Only a capital N
// asks for the whole value; "n" and an empty answer sort by last word. Among the numbers "1 2"
// reads as 12 and "abc" as 0, so the order is -5, 0, 9, 10, 12.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SortKeys,
    ::testing::Values(
        // "SMITH ", ending in a blank, has the empty last word, before all others.
        KeyKind{"LastWord", false, "Y", {"JOHN SMITH", "ANN  ADAMS", "BROWN", "SMITH "}, {"4", "2", "3", "1"}},
        KeyKind{"LowerCaseNMeansLastWord", false, "n", {"B A", "A B"}, {"1", "2"}},
        KeyKind{"EmptyAnswerMeansLastWord", false, "", {"B A", "A B"}, {"1", "2"}},
        KeyKind{"WholeValue", false, "N", {"B A", "A B"}, {"2", "1"}},
        // Byte values: capitals and digits before small letters, a byte above
        // 127 after all of them, a beginning before the longer text.
        KeyKind{"WholeValueByByte",
                false,
                "N",
                {"apple", "\xE9t\xE9", "Zebra", "ABC", "AB", "9", "10"},
                {"7", "6", "5", "4", "3", "1", "2"}},
        KeyKind{"Numbers", true, "", {"1 2", "abc", "-5", "10", "9"}, {"3", "2", "5", "4", "1"}},
        KeyKind{"BlankReadsAsZero", true, "", {"1", " ", "-1"}, {"3", "2", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sort, WithNoneOrOneRecordShowsItsMessagesAndMovesNothing) {
    for (int count : {0, 1}) {
        auto s = keyed(count == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Z Y"}, false);
        // The last-word question is asked even when there is nothing to sort.
        s.type("SORT\r").type("1\r").type("Y\r");
        EXPECT_EQ(s.screen_lines(8, 11), lines({"EXTRACTING KEY FIELD", "START OF SORT", "END OF SORT", "(COMMAND):"}))
            << s.screen_dump();
        EXPECT_EQ(s.store().record_count, count);
        if (count == 1) {
            EXPECT_EQ(s.store().records[1], "Z Y~0~1~");
        }
    }
}

TEST(Sort, NumberBeyondTheRangeNamesItsRecordAndKeepsTheOldOrder) {
    auto s = keyed({"5", "1E39", "2"}, true);
    s.type("SORT\r").type("2\r");
    // The failure comes while keys are extracted, so START OF SORT is never reached and the
    // records keep their slots.
    EXPECT_EQ(s.screen_lines(7, 9), lines({"EXTRACTING KEY FIELD", "Overflow IN RECORD 2", "(COMMAND):"}))
        << s.screen_dump();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(ids(s), lines({"1", "2", "3"}));
    s.type("LIST\r").type("O\r3\r");
    EXPECT_EQ(s.screen_line(4), "( 3 )") << "the program goes on";
}

TEST(Sort, FileWithoutFieldsSaysSoAndReturnsToThePrompt) {
    auto s = ScriptedSession::new_file("T", {});
    s.type("SORT\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"** THIS FILE HAS NO FIELDS **", "(COMMAND):"})) << s.screen_dump();
}

// A file set up in the store directly, as a load leaves it: with the line of
// field definitions in slot 0 and values that typing cannot store.
struct LoadedFile : TestConsole {
    LoadedFile(const std::vector<std::string>& amounts, std::string_view script) : TestConsole(typed(script)) {
        Store& store = session.store;
        // The width matches the padding of the names in the definitions below.
        store.field_name_width = 10;
        store.field_count = 2;
        store.field_definitions[1] = "AMOUNT    ,N";
        store.field_definitions[2] = "ID        ,A";
        store.records[0] = "AMOUNT    ,N~ID        ,A~";
        for (const std::string& amount : amounts) {
            // Counting up first makes the first record number 1 and leaves slot 0 to the
            // definitions. The same number is stored as the ID.
            const int n = ++store.record_count;
            store.records[static_cast<std::size_t>(n)] = amount + "~" + std::to_string(n) + "~";
        }
    }
    std::vector<std::string> ids() {
        std::vector<std::string> result;
        for (int i = 1; i <= session.store.record_count; ++i) {
            split_fields(session.store, session.store.records[static_cast<std::size_t>(i)], 2);
            result.push_back(session.store.field_values[2]);
        }
        return result;
    }
};

TEST(SortOfALoadedFile, EmptyNumericValueReadsAsZeroAndSlotZeroStaysAsItWas) {
    LoadedFile f({"2", "", "abc", "-1"}, "1\r");
    sort_records(f.session);
    // The keys are 2, 0, 0 and -1. Gap 2 turns the order 1 2 3 4 into 3 4 1 2, and gap 1 then
    // gives 4 3 2 1, so the two zeros end in reverse order of entry.
    EXPECT_EQ(f.ids(), lines({"4", "3", "2", "1"}));
    EXPECT_EQ(f.session.store.records[0], "AMOUNT    ,N~ID        ,A~");
    // Moving records changes what a save would write, so the file must count as unsaved.
    EXPECT_TRUE(f.session.store.unsaved);
}

TEST(SortOfALoadedFile, OrderThatIsAlreadyRightLeavesNothingUnsaved) {
    // The empty value reads as 0 and fits between -1 and 7, so no exchange takes place and the
    // unsaved mark stays off.
    LoadedFile f({"-1", "", "7"}, "1\r");
    sort_records(f.session);
    EXPECT_EQ(f.ids(), lines({"1", "2", "3"}));
    EXPECT_FALSE(f.session.store.unsaved);
}

}  // namespace
}  // namespace tallybox::testing
