#pragma once
// The 80x25 text screen in memory: the authoritative picture of the console.
// Lines 1 to 24 scroll; line 25 is never written and stays blank. The
// platform paints this grid; tests read it.

#include <array>
#include <string>
#include <string_view>

namespace tallybox {

class ScreenGrid {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr int kScrollRows = 24;

    ScreenGrid();

    // Blanks every cell and homes the cursor.
    void clear();
    // Writes one byte at the cursor and advances it; after column 80 the
    // cursor moves to the start of the next line.
    void put(unsigned char ch);
    // Writes the bytes as put does, one after the other.
    void put_text(std::string_view text);
    // Moves the cursor to column 1 of the next line, scrolling lines 1-24
    // up when it stands on line 24.
    void new_line();
    // Scrolls lines 1-24 up by one; line 24 becomes blank.
    void scroll_up();

    // Cursor, 0-based: row 0..23, column 0..79.
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    void set_cursor(int row, int col);

    unsigned char at(int row, int col) const { return cells_[row][col]; }
    void set(int row, int col, unsigned char ch) { cells_[row][col] = ch; }

    // Line n (1-based), all 80 bytes.
    std::string line(int n) const;
    // Line n (1-based) without its trailing blanks.
    std::string trimmed_line(int n) const;

private:
    std::array<std::array<unsigned char, kColumns>, kRows> cells_;
    int row_ = 0;
    int col_ = 0;
};

}  // namespace tallybox
