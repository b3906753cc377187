#pragma once
// The 80x25 text screen in memory: the authoritative picture of the console.
// Lines 1 to 24 scroll; the program never writes line 25, which stays
// blank but for the status line of a history page. The platform paints
// this grid; tests read it. The lines that scroll or are cleared off it are
// kept as its history.

#include <array>
#include <string>
#include <string_view>

#include "console/screen_history.h"

namespace tallybox {

class ScreenGrid {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr int kScrollRows = 24;
    static_assert(ScreenHistory::kColumns == kColumns);

    ScreenGrid();

    // Blanks every cell and homes the cursor. What was on lines 1-24, down
    // to the last line with anything on it, goes to the history.
    void clear();
    // Writes one byte at the cursor and advances it; after column 80 the
    // cursor moves to the start of the next line.
    void put(unsigned char ch);
    // Writes the bytes as put does, one after the other.
    void put_text(std::string_view text);
    // Moves the cursor to column 1 of the next line, scrolling lines 1-24
    // up when it stands on line 24.
    void new_line();
    // Scrolls lines 1-24 up by one; line 1 goes to the history and line 24
    // becomes blank.
    void scroll_up();

    // How many times lines 1-24 have scrolled up since the grid was made:
    // a display that knows the count it last painted can scroll the
    // terminal's lines too, rather than send them all again.
    unsigned long long scroll_count() const { return scroll_count_; }

    const ScreenHistory& history() const { return history_; }
    // Takes the cells, the cursor and the scroll count of another grid, not
    // its history: what a display needs of a grid to paint it.
    void copy_screen(const ScreenGrid& other);

    // Cursor, 0-based: row 0..23, column 0..79.
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    void set_cursor(int row, int col);
    // Whether the cursor shows where it stands (not on a history page).
    bool cursor_shown() const { return cursor_shown_; }
    void hide_cursor() { cursor_shown_ = false; }

    unsigned char at(int row, int col) const { return cells_[row][col]; }
    void set(int row, int col, unsigned char ch) { cells_[row][col] = ch; }
    // Row 0..24, all 80 cells at once.
    const ScreenHistory::Line& row(int r) const { return cells_[r]; }
    void set_row(int r, const ScreenHistory::Line& cells) { cells_[r] = cells; }

    // Line n (1-based), all 80 bytes.
    std::string line(int n) const;
    // Line n (1-based) without its trailing blanks.
    std::string trimmed_line(int n) const;

private:
    std::array<ScreenHistory::Line, kRows> cells_;
    int row_ = 0;
    int col_ = 0;
    bool cursor_shown_ = true;
    unsigned long long scroll_count_ = 0;
    ScreenHistory history_;
};

}  // namespace tallybox
