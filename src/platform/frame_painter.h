#pragma once
// The bytes that bring a terminal from the grid it shows to the next one:
// the lines the terminal already has are scrolled rather than sent again,
// only the cells that changed go out, blank ends of lines and of the
// screen are cleared, and the cursor is moved by whichever of the
// description's ways takes the fewest bytes. Curses would find the same
// bytes by comparing whole pictures of the screen and pricing every way of
// moving the cursor, which cost more than the rest of a frame; the grid
// knows what changed and how far it scrolled.

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/screen_grid.h"

namespace tallybox {

// What the terminal's description gives for painting, without padding.
// Only cup and clear are needed; each other way is left out when empty.
struct PaintStrings {
    std::string cup;    // cursor to row and column: a format with two parameters
    std::string clear;  // clears the screen, cursor home
    std::string el;     // clears from the cursor to the end of its line
    std::string ed;     // clears from the cursor to the end of the screen
    std::string dl;     // deletes as many lines as its parameter, from the cursor's
    std::string cr;     // cursor to column 1
    std::string cud1;   // cursor one line down
    bool last_cell_scrolls = false;  // as set_last_cell_scrolls tells
};

class FramePainter {
public:
    // glyphs: the bytes that show each of the grid's 256 characters here,
    // a table that outlives the painter.
    FramePainter(PaintStrings strings, const std::array<std::string, 256>& glyphs);

    // Appends to out what brings the terminal from its present picture to
    // next, the cursor included, and takes next as the picture.
    void paint(const ScreenGrid& next, std::string& out);
    // The terminal has just been cleared: a blank screen, the cursor home.
    void cleared();
    // What the terminal shows is not known: the next paint clears it first.
    void forget() { known_ = false; }
    // Appends what writes text (the terminal's own bytes, less than a row's
    // width) over row r of the terminal, the rest of the row blank, and
    // puts the cursor back where next has it. The next paint paints the row
    // whole again.
    void paint_over(const ScreenGrid& next, int r, std::string_view text, std::string& out);
    // How many of the grid's rows the terminal shows, from the first: all
    // 25, or the 24 of a terminal that has no more. Those alone are painted.
    void set_rows(int rows) { rows_ = rows; }
    // Whether a character in the last cell painted would scroll the screen:
    // the terminal's own last cell, with automatic margins and without the
    // newline glitch. That cell is then never written.
    void set_last_cell_scrolls(bool scrolls) { strings_.last_cell_scrolls = scrolls; }

private:
    // Scrolls the terminal's lines up where that leaves more of next's
    // lines in place than are now.
    void scroll_towards(const ScreenGrid& next, std::string& out);
    // Clears the bottom of the screen where next is blank from some line on
    // and the terminal has two lines or more with something on them there.
    void clear_bottom(const ScreenGrid& next, std::string& out);
    // Sends the cells of row r that differ from next's.
    void paint_row(const ScreenGrid& next, int r, std::string& out);
    // The description's bytes that put the cursor at row r, column c,
    // worked out once for each place: the format is read anew each time.
    const std::string& address(int r, int c);
    // Moves the cursor to row r, column c.
    void move_to(int r, int c, std::string& out);
    // Writes the cell at row r, column c of next and takes it as shown.
    void put_cell(const ScreenGrid& next, int r, int c, std::string& out);
    // The bytes of the cells shown in row r from column from to column to.
    std::size_t shown_bytes(int r, int from, int to) const;
    void append_shown(int r, int from, int to, std::string& out) const;

    PaintStrings strings_;
    const std::array<std::string, 256>& glyphs_;
    std::array<ScreenHistory::Line, ScreenGrid::kRows> shown_{};  // what the terminal shows, while known_
    std::bitset<ScreenGrid::kRows> written_over_;  // rows of shown_ that paint_over made untrue
    int rows_ = ScreenGrid::kRows;
    bool known_ = false;
    unsigned long long scroll_count_ = 0;  // of the grid painted last
    std::unordered_map<int, std::string> addresses_;  // by row * columns + column
    int row_ = -1, col_ = -1;  // the terminal's cursor; -1 where not known
};

}  // namespace tallybox
