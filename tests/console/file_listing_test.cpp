/*
 * Checks how a file listing is laid out on the screen: names padded to a common width, and lines
 * broken where the next name would not fit.
 */
#include "console/file_listing.h"

#include <gtest/gtest.h>

#include "support/test_console.h"

namespace tallybox::testing {
namespace {

TEST(FileListing, SixNamesToALineInTwelveColumns) {
    TestConsole c;
    show_file_listing(c.console.screen(), {"A.TBX", "BB.TBX", "CCCCCCCC.TBX", "D.TBX", "E.TBX", "F.TBX", "G.TBX"});
    EXPECT_EQ(c.line(1), "A       .TBX BB      .TBX CCCCCCCC.TBX D       .TBX E       .TBX F       .TBX");
    EXPECT_EQ(c.line(2), "G       .TBX");
    EXPECT_EQ(c.row(), 2) << "the listing ends its last line";
    EXPECT_EQ(c.col(), 0);
}

// Three names of 20 columns with blanks between take 62; a fourth would end in column 83.
TEST(FileListing, ALongNameThatDoesNotFitStartsTheNextLine) {
    TestConsole c;
    const std::string name = std::string(16, 'L') + ".TBX";
    show_file_listing(c.console.screen(), {name, name, name, name});
    EXPECT_EQ(c.line(1), name + " " + name + " " + name);
    EXPECT_EQ(c.line(2), name);
}

}  // namespace
}  // namespace tallybox::testing
