/*
 * Bytes are written at the cursor, and filling column 80 goes through new_line at once, which
 * scrolls when the cursor stands on the last scrolling row. So between calls the cursor stays
 * within rows 0 to 23 and columns 0 to 79, and writing needs no bounds check. Rows enter the
 * history from scroll_up and clear, copied before they are overwritten.
 */
#include "console/screen_grid.h"

#include <algorithm>

namespace tallybox {

namespace {

bool blank_line(const ScreenHistory::Line& row) {
    return std::all_of(row.begin(), row.end(), [](unsigned char ch) { return ch == ' '; });
}

}  // namespace

ScreenGrid::ScreenGrid() {
    for (auto& row : cells_) row.fill(' ');
}

void ScreenGrid::clear() {
    // Blank lines below the last written one are no part of what was shown.
    int kept = kScrollRows;
    while (kept > 0 && blank_line(cells_[kept - 1])) --kept;
    for (int r = 0; r < kept; ++r) history_.keep(cells_[r]);
    for (auto& row : cells_) row.fill(' ');
    row_ = 0;
    col_ = 0;
}

void ScreenGrid::put(unsigned char ch) {
    cells_[row_][col_] = ch;
    if (++col_ == kColumns) new_line();
}

void ScreenGrid::put_text(std::string_view text) {
    while (!text.empty()) {
        // At least 1, since col_ is below 80 here. From column 70, 25 bytes go in as 10, a new
        // line, then 15.
        std::size_t room = std::min(text.size(), static_cast<std::size_t>(kColumns - col_));
        std::copy_n(text.begin(), room, cells_[row_].begin() + col_);
        col_ += static_cast<int>(room);
        text.remove_prefix(room);
        if (col_ == kColumns) new_line();
    }
}

void ScreenGrid::new_line() {
    col_ = 0;
    if (row_ == kScrollRows - 1)
        scroll_up();
    else
        ++row_;
}

void ScreenGrid::scroll_up() {
    history_.keep(cells_[0]);
    std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
    cells_[kScrollRows - 1].fill(' ');
    ++scroll_count_;
}

void ScreenGrid::copy_screen(const ScreenGrid& other) {
    cells_ = other.cells_;
    row_ = other.row_;
    col_ = other.col_;
    cursor_shown_ = other.cursor_shown_;
    scroll_count_ = other.scroll_count_;
}

void ScreenGrid::set_cursor(int row, int col) {
    row_ = std::clamp(row, 0, kScrollRows - 1);
    col_ = std::clamp(col, 0, kColumns - 1);
}

std::string ScreenGrid::line(int n) const {
    const auto& row = cells_[n - 1];
    return std::string(row.begin(), row.end());
}

std::string ScreenGrid::trimmed_line(int n) const {
    std::string text = line(n);
    // On a blank line the search gives npos, and npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace tallybox
