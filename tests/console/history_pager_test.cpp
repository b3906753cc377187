#include "console/history_pager.h"

#include <gtest/gtest.h>

#include <set>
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

// On a display of 24 lines the status line stands over a page's line 24:
// a page is 23 lines, and every kept line is seen on one of them, above
// the status line, from the oldest down to the live screen.
TEST(HistoryPager, OnADisplayOf24LinesEveryKeptLineIsSeenAboveTheStatusLine) {
    ScreenGrid grid;
    for (int n = 1; n <= 100; ++n) write_line(grid, "LINE " + std::to_string(n));
    // 77 lines kept; the screen shows 78 to 100 and the cursor's blank line.
    HistoryPager pager(grid);
    std::set<std::string> seen;
    int pages = 0;
    for (; pager.page_up(24); ++pages)
        for (int n = 1; n <= 23; ++n) seen.insert(pager.shown().trimmed_line(n));
    EXPECT_EQ(pages, 4) << "77 lines: 3 pages of 23 and the oldest 8 lines";
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 30), "-- history: lines 1-23 of 101 ");
    for (int n = 1; n <= 77; ++n)
        EXPECT_EQ(seen.count("LINE " + std::to_string(n)), 1u) << "LINE " << n << " is seen on no page";
    ASSERT_TRUE(pager.page_down(24));
    EXPECT_EQ(pager.shown().trimmed_line(1), "LINE 24");
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 31), "-- history: lines 24-46 of 101 ");
}

// A display that changes its size under a page: the same lines, and a
// status line that names those seen above it at the new size.
TEST(HistoryPager, APageFitsADisplayThatChangedItsSize) {
    ScreenGrid grid;
    for (int n = 1; n <= 100; ++n) write_line(grid, "LINE " + std::to_string(n));
    HistoryPager pager(grid);
    ASSERT_TRUE(pager.page_up(25));
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 31), "-- history: lines 54-77 of 101 ");
    pager.fit(24);
    EXPECT_EQ(pager.shown().trimmed_line(1), "LINE 54");
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 31), "-- history: lines 54-76 of 101 ");
    pager.fit(25);
    EXPECT_EQ(pager.shown().trimmed_line(25).substr(0, 31), "-- history: lines 54-77 of 101 ");
    pager.to_live();
    pager.fit(24);
    EXPECT_FALSE(pager.browsing()) << "the live screen stays live";
}

TEST(HistoryPager, NothingKeptNothingToPage) {
    ScreenGrid grid;
    HistoryPager pager(grid);
    EXPECT_FALSE(pager.page_up());
    EXPECT_FALSE(pager.browsing());
}

}  // namespace
}  // namespace tallybox::testing
