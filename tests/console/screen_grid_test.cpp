#include "console/screen_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace tallybox {
namespace {

void put_text(ScreenGrid& grid, const std::string& text) {
    for (unsigned char ch : text) grid.put(ch);
}

TEST(ScreenGrid, StartsBlankWithTheCursorHome) {
    ScreenGrid grid;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) EXPECT_EQ(grid.line(n), std::string(80, ' ')) << n;
    EXPECT_EQ(grid.cursor_row(), 0);
    EXPECT_EQ(grid.cursor_col(), 0);
}

TEST(ScreenGrid, CursorMovesToTheNextLineAfterColumn80) {
    ScreenGrid grid;
    put_text(grid, std::string(79, 'a'));
    EXPECT_EQ(grid.cursor_col(), 79);
    // The cursor moves on as soon as column 80 is written; it does not wait for the next
    // character.
    grid.put('b');
    EXPECT_EQ(grid.cursor_row(), 1);
    EXPECT_EQ(grid.cursor_col(), 0);
    EXPECT_EQ(grid.line(1), std::string(79, 'a') + "b");
    EXPECT_EQ(grid.trimmed_line(2), "");
}

TEST(ScreenGrid, Lines1To24ScrollAndLine25StaysBlank) {
    ScreenGrid grid;
    for (int i = 1; i <= 24; ++i) {
        put_text(grid, "R" + std::to_string(i));
        if (i < 24) grid.new_line();
    }
    EXPECT_EQ(grid.cursor_row(), 23);
    grid.new_line();  // on line 24: the screen scrolls
    EXPECT_EQ(grid.cursor_row(), 23);
    EXPECT_EQ(grid.cursor_col(), 0);
    EXPECT_EQ(grid.trimmed_line(1), "R2");
    EXPECT_EQ(grid.trimmed_line(23), "R24");
    EXPECT_EQ(grid.trimmed_line(24), "");
    EXPECT_EQ(grid.line(25), std::string(80, ' '));

    put_text(grid, std::string(80, 'z'));  // filling line 24 scrolls as well
    EXPECT_EQ(grid.trimmed_line(1), "R3");
    EXPECT_EQ(grid.trimmed_line(23), std::string(80, 'z'));
    EXPECT_EQ(grid.trimmed_line(24), "");
    EXPECT_EQ(grid.line(25), std::string(80, ' '));
}

TEST(ScreenGrid, ClearBlanksEverythingAndHomesTheCursor) {
    ScreenGrid grid;
    put_text(grid, "HELLO");
    grid.new_line();
    put_text(grid, "WORLD");
    grid.clear();
    EXPECT_EQ(grid.trimmed_line(1), "");
    EXPECT_EQ(grid.trimmed_line(2), "");
    EXPECT_EQ(grid.cursor_row(), 0);
    EXPECT_EQ(grid.cursor_col(), 0);
}

TEST(ScreenGrid, CursorStaysOnTheScrollingLines) {
    ScreenGrid grid;
    grid.set_cursor(30, 100);
    EXPECT_EQ(grid.cursor_row(), 23);
    EXPECT_EQ(grid.cursor_col(), 79);
    grid.set_cursor(-1, -5);
    EXPECT_EQ(grid.cursor_row(), 0);
    EXPECT_EQ(grid.cursor_col(), 0);
}

}  // namespace
}  // namespace tallybox
