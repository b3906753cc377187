#pragma once
// Reading back what has left the screen while the system waits for a line:
// a page of 24 kept lines at a time, with a status line on line 25 and no
// cursor. On a display without line 25, whose line 24 the status line
// stands over, a page is 23 lines: the 24th is the first of the page after
// it. The live grid is never touched; the page is a grid of its own that
// is shown in its place.

#include <cstddef>

#include "console/screen_grid.h"

namespace tallybox {

class HistoryPager {
public:
    explicit HistoryPager(const ScreenGrid& live) : live_(live) {}
    HistoryPager(const HistoryPager&) = delete;
    HistoryPager& operator=(const HistoryPager&) = delete;

    // Whether a history page is shown rather than the live screen.
    bool browsing() const { return back_ > 0; }
    // The page before the top of what is shown, on a display that shows
    // that many lines of the grid; false, changing nothing, when the oldest
    // kept line is already shown.
    bool page_up(int display_lines = ScreenGrid::kRows);
    // The page after; false when the live screen is already shown.
    bool page_down(int display_lines = ScreenGrid::kRows);
    void to_live() { back_ = 0; }
    // The page shown made anew for a display that now shows that many
    // lines of the grid: its status line names the lines seen above it.
    void fit(int display_lines);
    // What the display is to show: the page, or the live grid.
    const ScreenGrid& shown() const { return browsing() ? page_ : live_; }

private:
    // Builds the page of lines that stands back_ lines above the live
    // screen, page lines of it seen.
    void compose(std::size_t page);

    const ScreenGrid& live_;
    std::size_t back_ = 0;
    ScreenGrid page_;
};

}  // namespace tallybox
