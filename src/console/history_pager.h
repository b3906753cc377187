#pragma once
// Reading back what has left the screen while the system waits for a line:
// a page of 24 kept lines at a time, with a status line on line 25 and no
// cursor. The live grid is never touched; the page is a grid of its own
// that is shown in its place.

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
    // The 24 lines before the top of what is shown; false, changing
    // nothing, when the oldest kept line is already shown.
    bool page_up();
    // The 24 lines after; false when the live screen is already shown.
    bool page_down();
    void to_live() { back_ = 0; }
    // What the display is to show: the page, or the live grid.
    const ScreenGrid& shown() const { return browsing() ? page_ : live_; }

private:
    // Builds the page of lines that stands back_ lines above the live screen.
    void compose();

    const ScreenGrid& live_;
    std::size_t back_ = 0;
    ScreenGrid page_;
};

}  // namespace tallybox
