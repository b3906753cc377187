#include "platform/frame_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tallybox {
namespace {

constexpr int kRows = ScreenGrid::kRows;
constexpr int kColumns = ScreenGrid::kColumns;

// An xterm's ways of painting, as its description gives them.
PaintStrings xterm_strings() {
    PaintStrings s;
    s.cup = "\033[%i%p1%d;%p2%dH";
    s.clear = "\033[H\033[2J";
    s.el = "\033[K";
    s.ed = "\033[J";
    s.dl = "\033[%p1%dM";
    s.cr = "\r";
    s.cud1 = "\n";
    return s;
}

const std::array<std::string, 256>& ascii_glyphs() {
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> table;
        for (int b = 0; b < 256; ++b) table[b] = std::string(1, b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?');
        return table;
    }();
    return glyphs;
}

// A terminal of the given size that acts on what xterm_strings sends, and
// on nothing else: whatever else arrives is a fault of the painter.
class Screen {
public:
    explicit Screen(int rows = kRows) : rows_(rows), cells_(static_cast<std::size_t>(rows), std::string(kColumns, ' ')) {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char ch = bytes[i];
            if (ch == '\r') {
                col_ = 0;
            } else if (ch == '\n') {
                ASSERT_LT(row_ + 1, rows_) << "a line feed on the last line would scroll";
                ++row_;
            } else if (ch == '\033') {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                ASSERT_LT(end, bytes.size()) << "a sequence cut off";
                act(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
                i = end;
            } else {
                ASSERT_LT(col_, kColumns) << "written past the last column";
                cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = ch;
                ++col_;
                if (row_ == rows_ - 1 && col_ == kColumns) last_cell_written_ = true;
            }
        }
    }
    std::string line(int r) const { return cells_[static_cast<std::size_t>(r)]; }
    int rows() const { return rows_; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool last_cell_written() const { return last_cell_written_; }

private:
    void act(const std::string& parameters, char final_byte) {
        int a = 0, b = 0;
        int n = std::sscanf(parameters.c_str(), "%d;%d", &a, &b);
        switch (final_byte) {
            case 'H':
                row_ = n >= 1 ? a - 1 : 0;
                col_ = n >= 2 ? b - 1 : 0;
                ASSERT_LT(row_, rows_) << "the cursor sent below the last line";
                break;
            case 'J':
                if (parameters == "2") {
                    for (auto& l : cells_) l.assign(kColumns, ' ');
                } else {
                    cells_[static_cast<std::size_t>(row_)].replace(static_cast<std::size_t>(col_), std::string::npos,
                                                                   static_cast<std::size_t>(kColumns - col_), ' ');
                    for (int r = row_ + 1; r < rows_; ++r) cells_[static_cast<std::size_t>(r)].assign(kColumns, ' ');
                }
                break;
            case 'K':
                cells_[static_cast<std::size_t>(row_)].replace(static_cast<std::size_t>(col_), std::string::npos,
                                                               static_cast<std::size_t>(kColumns - col_), ' ');
                break;
            case 'M':
                for (int k = 0; k < (n >= 1 ? a : 1); ++k) {
                    cells_.erase(cells_.begin() + row_);
                    cells_.emplace_back(kColumns, ' ');
                }
                break;
            default:
                ADD_FAILURE() << "unexpected sequence ESC [ " << parameters << final_byte;
        }
    }

    int rows_;
    std::vector<std::string> cells_;
    int row_ = 0, col_ = 0;
    bool last_cell_written_ = false;
};

// Paints next and checks that the terminal then shows it (the lines it
// has of it), cursor and all; what went out.
std::string paint(FramePainter& painter, Screen& screen, const ScreenGrid& next) {
    std::string out;
    painter.paint(next, out);
    screen.feed(out);
    for (int r = 0; r < std::min(screen.rows(), kRows); ++r)
        EXPECT_EQ(screen.line(r), next.line(r + 1)) << "line " << r + 1;
    EXPECT_EQ(screen.row(), next.cursor_row());
    EXPECT_EQ(screen.col(), next.cursor_col());
    return out;
}

ScreenGrid grid_of(std::initializer_list<std::string_view> lines) {
    ScreenGrid grid;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) grid.new_line();
        first = false;
        grid.put_text(line);
    }
    return grid;
}

// Whatever the grid goes through, the terminal shows it after every paint,
// on a terminal of the grid's size, on a taller one and on one without
// line 25, with every way of painting and with only the two that are
// always there.
TEST(FramePainter, TheTerminalShowsEveryGridItIsGiven) {
    PaintStrings bare;
    bare.cup = xterm_strings().cup;
    bare.clear = xterm_strings().clear;
    for (const PaintStrings& strings : {xterm_strings(), bare}) {
        for (int rows : {kRows, 40, kRows - 1}) {
            SCOPED_TRACE("rows " + std::to_string(rows) + (strings.dl.empty() ? ", cup and clear only" : ""));
            FramePainter painter(strings, ascii_glyphs());
            painter.set_rows(std::min(rows, kRows));
            Screen screen(rows);
            ScreenGrid grid = grid_of({"  * Tallybox *", "", "ENTER SELECTION:  "});
            paint(painter, screen, grid);
            grid.put_text("2");  // an echo
            paint(painter, screen, grid);
            for (int n = 0; n < 30; ++n) {  // lines scrolled up, some at a time
                grid.new_line();
                grid.put_text("RECORD " + std::to_string(n) + std::string(static_cast<std::size_t>(n), '*'));
                if (n % 7 == 0) paint(painter, screen, grid);
            }
            paint(painter, screen, grid);
            grid.set_cursor(10, 5);  // a line shortened, others left
            grid.set(10, 5, ' ');
            grid.set(10, 6, ' ');
            paint(painter, screen, grid);
            grid.clear();  // a short screen after a full one
            grid.put_text("(COMMAND):  ");
            paint(painter, screen, grid);
            ScreenGrid page = grid_of({"A PAGE", "OF HISTORY"});  // a grid of its own
            const std::string status = "-- LINES 1-24 --";  // line 25, which only a page has
            for (std::size_t c = 0; c < status.size(); ++c)
                page.set(kRows - 1, static_cast<int>(c), static_cast<unsigned char>(status[c]));
            page.hide_cursor();
            paint(painter, screen, page);
            paint(painter, screen, grid);
            painter.forget();  // the terminal was written on by someone else
            screen.feed("\033[5;5Hnoise");
            paint(painter, screen, grid);
        }
    }
}

// Only what changed goes out: a typed character is the character alone,
// and lines that scroll are moved by the terminal, not sent again.
TEST(FramePainter, SendsTheChangesAndScrollsWhatTheTerminalHas) {
    FramePainter painter(xterm_strings(), ascii_glyphs());
    Screen screen;
    ScreenGrid grid;
    for (int n = 0; n < 24; ++n) {
        if (n > 0) grid.new_line();
        grid.put_text("LINE " + std::to_string(n) + " OF THE LIST");
    }
    paint(painter, screen, grid);
    grid.new_line();
    grid.put_text("(COMMAND):  ");
    paint(painter, screen, grid);
    grid.put_text("S");
    EXPECT_EQ(paint(painter, screen, grid), "S");
    grid.new_line();
    grid.put_text("NEXT");
    std::string scrolled = paint(painter, screen, grid);
    EXPECT_NE(scrolled.find("\033[1M"), std::string::npos) << scrolled;
    EXPECT_LT(scrolled.size(), 32u) << "the scroll, the new line and two cursor moves, no more: " << scrolled;
}

// A text written over a row stands there, the cursor back in its place,
// until the next paint brings the row back as the grid has it, whatever
// ways of painting the terminal has.
TEST(FramePainter, ATextWrittenOverARowStaysUntilTheNextPaint) {
    PaintStrings bare;
    bare.cup = xterm_strings().cup;
    bare.clear = xterm_strings().clear;
    for (const PaintStrings& strings : {xterm_strings(), bare}) {
        SCOPED_TRACE(strings.el.empty() ? "cup and clear only" : "every way");
        FramePainter painter(strings, ascii_glyphs());
        painter.set_last_cell_scrolls(true);
        Screen screen;
        ScreenGrid grid = grid_of({"(COMMAND): LIS"});
        for (int c = 0; c < 40; ++c) grid.set(kRows - 1, c, 'S');  // a status line
        paint(painter, screen, grid);
        std::string out;
        painter.paint_over(grid, kRows - 1, "NOTICE", out);
        screen.feed(out);
        EXPECT_EQ(screen.line(kRows - 1), "NOTICE" + std::string(kColumns - 6, ' '));
        EXPECT_EQ(screen.row(), 0);
        EXPECT_EQ(screen.col(), 14);
        grid.put_text("T");
        paint(painter, screen, grid);  // the status line back, and the T
        for (int c = 0; c < 40; ++c) grid.set(kRows - 1, c, ' ');
        out.clear();
        painter.paint_over(grid, kRows - 1, "NOTICE", out);
        screen.feed(out);
        paint(painter, screen, grid);  // a blank line back
    }
}

// Where a character in the last cell would scroll the terminal, that cell
// is left as it is, on a terminal of 25 lines or of 24.
TEST(FramePainter, LeavesTheLastCellWhereWritingItWouldScroll) {
    for (int rows : {kRows, kRows - 1}) {
        ScreenGrid grid;
        for (int c = 0; c < kColumns; ++c) grid.set(rows - 1, c, 'X');
        for (bool scrolls : {false, true}) {
            FramePainter painter(xterm_strings(), ascii_glyphs());
            painter.set_rows(rows);
            painter.set_last_cell_scrolls(scrolls);
            Screen screen(rows);
            std::string out;
            painter.paint(grid, out);
            screen.feed(out);
            EXPECT_EQ(screen.last_cell_written(), !scrolls) << rows << " rows";
            EXPECT_EQ(screen.line(rows - 1).substr(0, kColumns - 1), std::string(kColumns - 1, 'X'));
        }
    }
}

}  // namespace
}  // namespace tallybox
