#include "console/history_pager.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_grid.h"

namespace tallybox::testing {
namespace {

void write_line(ScreenGrid& grid, const std::string& text) {
    for (unsigned char ch : text) grid.put(ch);
    grid.new_line();
}

// Index 0 is the oldest kept line. On a line of blanks the search finds nothing, and npos + 1
// wraps to 0, so the whole text is erased and an empty string results.
std::string kept(const ScreenGrid& grid, std::size_t i) {
    const auto& line = grid.history().line(i);
    std::string text(line.begin(), line.end());
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ScreenHistory, KeepsTheLast2000LinesThatScrolledOffAsShown) {
    ScreenGrid grid;
    for (int n = 1; n <= 2100; ++n) write_line(grid, "LINE " + std::to_string(n) + " \xB3\xDB");
    // 2100 lines written, the last 23 still on the screen above the cursor.
    ASSERT_EQ(grid.history().size(), ScreenHistory::kLines);
    EXPECT_EQ(kept(grid, 0), "LINE 78 \xB3\xDB");
    EXPECT_EQ(kept(grid, 1999), "LINE 2077 \xB3\xDB");
    EXPECT_EQ(grid.trimmed_line(1), "LINE 2078 \xB3\xDB");
}

TEST(ScreenHistory, ClearKeepsTheLinesDownToTheLastWrittenOne) {
    ScreenGrid grid;
    grid.clear();
    EXPECT_EQ(grid.history().size(), 0u) << "a blank screen leaves nothing";
    write_line(grid, "ONE");
    // A blank line between written ones is kept, while the blank rows below THREE are not, which
    // gives three lines in the history.
    grid.new_line();
    write_line(grid, "THREE");
    grid.clear();
    ASSERT_EQ(grid.history().size(), 3u);
    EXPECT_EQ(kept(grid, 0), "ONE");
    EXPECT_EQ(kept(grid, 1), "");
    EXPECT_EQ(kept(grid, 2), "THREE");
    EXPECT_EQ(grid.trimmed_line(1), "");
}

TEST(ScreenHistory, ACopyOfTheScreenLeavesTheHistoryBehind) {
    ScreenGrid grid;
    for (int n = 1; n <= 30; ++n) write_line(grid, std::to_string(n));
    ScreenGrid copy;
    copy.copy_screen(grid);
    EXPECT_EQ(copy.history().size(), 0u);
    EXPECT_EQ(copy.line(1), grid.line(1));
    EXPECT_EQ(copy.cursor_row(), grid.cursor_row());
}

// A full history: the pages reach its oldest line and come back down.
TEST(HistoryPager, PagesByTwentyFourLinesBetweenTheOldestKeptLineAndTheLiveScreen) {
    ScreenGrid grid;
    for (int n = 1; n <= 2100; ++n) write_line(grid, "LINE " + std::to_string(n));
    HistoryPager pager(grid);
    EXPECT_FALSE(pager.page_down()) << "the live screen is already shown";
    ASSERT_TRUE(pager.page_up());
    const ScreenGrid& page = pager.shown();
    EXPECT_EQ(page.trimmed_line(1), "LINE 2054");
    EXPECT_EQ(page.trimmed_line(24), "LINE 2077");
    EXPECT_EQ(page.trimmed_line(25),
              "-- history: lines 1977-2000 of 2024  PgDn: back  other keys: back and go on --");
    EXPECT_FALSE(page.cursor_shown());
    // Starts at 1 for the page already turned above.
    int pages = 1;
    while (pager.page_up()) ++pages;
    EXPECT_EQ(pages, 84) << "2000 lines: 83 whole pages and the oldest 8 lines";
    EXPECT_EQ(pager.shown().trimmed_line(1), "LINE 78");
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 30), "-- history: lines 1-24 of 2024");
    int down = 0;
    while (pager.page_down()) ++down;
    EXPECT_EQ(down, pages);
    EXPECT_FALSE(pager.browsing());
    EXPECT_EQ(&pager.shown(), &grid);
}

TEST(HistoryPager, APageCanReachIntoTheLiveLines) {
    ScreenGrid grid;
    for (int n = 1; n <= 30; ++n) write_line(grid, std::to_string(n));
    // 7 lines kept; the screen shows 8 to 30 and the cursor's blank line.
    HistoryPager pager(grid);
    ASSERT_TRUE(pager.page_up());
    EXPECT_EQ(pager.shown().trimmed_line(1), "1");
    EXPECT_EQ(pager.shown().trimmed_line(24), "24");
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 28), "-- history: lines 1-24 of 31");
    EXPECT_FALSE(pager.page_up());
}

TEST(HistoryPager, NothingKeptNothingToPage) {
    ScreenGrid grid;
    HistoryPager pager(grid);
    EXPECT_FALSE(pager.page_up());
    EXPECT_FALSE(pager.browsing());
}

}  // namespace
}  // namespace tallybox::testing
