/*
 * Calls show_field_number_list directly and compares the rows it leaves: a heading, each
 * definition with its number, then an empty line.
 */
#include "commands/field_number_list.h"

#include <gtest/gtest.h>

#include "support/test_console.h"

namespace tallybox::testing {
namespace {

TEST(FieldNumberList, ShowsEachDefinitionWithItsNumber) {
    TestConsole c;
    Store& store = c.session.store;
    store.field_count = 2;
    store.field_definitions[1] = "NAME      ,A";
    store.field_definitions[2] = "A LONG NAME   ,N";  // 16 characters push the number on
    // Numbers start at the next 14-column zone, after a sign blank: 12 characters put the 1 in
    // column 16, but 16 characters pass column 15 and put the 2 in column 30.
    show_field_number_list(c.session);
    EXPECT_EQ(c.lines(1, 4), (std::vector<std::string>{"FIELD         NUMBER", "NAME      ,A   1",
                                                       "A LONG NAME   ,N             2", ""}));
    EXPECT_EQ(c.console.grid().line(2).substr(0, 17), "NAME      ,A   1 ") << "a number item ends in a blank";
    EXPECT_EQ(c.row(), 4);
}

TEST(FieldNumberList, NoFieldsGivesTheHeadingAndAnEmptyLine) {
    TestConsole c;
    show_field_number_list(c.session);
    EXPECT_EQ(c.lines(1, 2), (std::vector<std::string>{"FIELD         NUMBER", ""}));
    EXPECT_EQ(c.row(), 2);
}

}  // namespace
}  // namespace tallybox::testing
