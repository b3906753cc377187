#include "console/history_pager.h"

#include <algorithm>
#include <string>

namespace tallybox {

namespace {

constexpr std::size_t kPage = ScreenGrid::kScrollRows;

// The lines of a page that the display shows, above the status line.
std::size_t page_lines(int display_lines) {
    return std::min(static_cast<std::size_t>(std::max(display_lines, 2) - 1), kPage);
}

}  // namespace

bool HistoryPager::page_up(int display_lines) {
    std::size_t oldest = live_.history().size();
    if (back_ == oldest) return false;
    const std::size_t page = page_lines(display_lines);
    back_ = std::min(back_ + page, oldest);
    compose(page);
    return true;
}

bool HistoryPager::page_down(int display_lines) {
    if (back_ == 0) return false;
    const std::size_t page = page_lines(display_lines);
    back_ = back_ > page ? back_ - page : 0;
    if (back_ > 0) compose(page);
    return true;
}

void HistoryPager::fit(int display_lines) {
    if (browsing()) compose(page_lines(display_lines));
}

void HistoryPager::compose(std::size_t page) {
    // Lines are counted over the history and the live screen's 24 lines
    // after it; the page starts back_ lines above the live screen's top.
    const ScreenHistory& history = live_.history();
    std::size_t total = history.size() + kPage;
    std::size_t first = history.size() - back_;
    for (std::size_t r = 0; r < kPage; ++r) {
        std::size_t n = first + r;
        page_.set_row(static_cast<int>(r), n < history.size() ? history.line(n)
                                                              : live_.row(static_cast<int>(n - history.size())));
    }
    std::string status = "-- history: lines " + std::to_string(first + 1) + "-" + std::to_string(first + page) +
                         " of " + std::to_string(total) + "  PgDn: back  other keys: back and go on --";
    status.resize(ScreenGrid::kColumns, ' ');
    for (int c = 0; c < ScreenGrid::kColumns; ++c)
        page_.set(ScreenGrid::kRows - 1, c, static_cast<unsigned char>(status[static_cast<std::size_t>(c)]));
    page_.set_cursor(0, 0);
    page_.hide_cursor();
}

}  // namespace tallybox
