#include "platform/frame_painter.h"

#include <algorithm>
#include <utility>

#include "platform/terminfo_strings.h"

namespace tallybox {
namespace {

constexpr int kColumns = ScreenGrid::kColumns;

using Line = ScreenHistory::Line;

Line blank_line() {
    Line line;
    line.fill(' ');
    return line;
}

bool blank(const Line& row) {
    static const Line kBlank = blank_line();
    return row == kBlank;
}

}  // namespace

FramePainter::FramePainter(PaintStrings strings, const std::array<std::string, 256>& glyphs)
    : strings_(std::move(strings)), glyphs_(glyphs) {}

void FramePainter::cleared() {
    shown_.fill(blank_line());
    written_over_.reset();
    known_ = true;
    row_ = col_ = 0;
}

void FramePainter::paint(const ScreenGrid& next, std::string& out) {
    if (!known_) {
        out += strings_.clear;
        cleared();
    } else {
        scroll_towards(next, out);
    }
    scroll_count_ = next.scroll_count();
    clear_bottom(next, out);
    for (int r = 0; r < rows_; ++r)
        if (written_over_[r] || shown_[r] != next.row(r)) paint_row(next, r, out);
    move_to(next.cursor_row(), next.cursor_col(), out);
}

void FramePainter::paint_over(const ScreenGrid& next, int r, std::string_view text, std::string& out) {
    move_to(r, 0, out);
    if (strings_.el.empty()) {
        // Blanked first, but for the last cell, which may scroll.
        out.append(static_cast<std::size_t>(kColumns - 1), ' ');
        row_ = col_ = -1;
        move_to(r, 0, out);
    }
    out += text;
    out += strings_.el;
    written_over_[r] = true;
    row_ = col_ = -1;  // a character of two columns, say, or one the terminal cannot show
    move_to(next.cursor_row(), next.cursor_col(), out);
}

void FramePainter::scroll_towards(const ScreenGrid& next, std::string& out) {
    // A row written over would be scrolled with what shown_ cannot tell.
    if (strings_.dl.empty() || next.scroll_count() <= scroll_count_ || written_over_.any()) return;
    const unsigned long long scrolled = next.scroll_count() - scroll_count_;
    if (scrolled >= static_cast<unsigned long long>(ScreenGrid::kScrollRows)) return;
    const int n = static_cast<int>(scrolled);
    const Line empty = blank_line();
    int in_place = 0, after = 0;
    for (int r = 0; r < rows_; ++r) {
        in_place += next.row(r) == shown_[r];
        after += next.row(r) == (r + n < rows_ ? shown_[r + n] : empty);
    }
    // Worth the few bytes of the scroll only where it keeps a line more.
    if (after <= in_place + 1) return;
    // Deleting lines at the top pulls up the rest of the terminal, below
    // the grid as well, which the program leaves blank.
    move_to(0, 0, out);
    out += with_parameters(strings_.dl, n);
    const auto end = shown_.begin() + rows_;
    std::move(shown_.begin() + n, end, shown_.begin());
    std::fill(end - n, end, empty);
}

void FramePainter::clear_bottom(const ScreenGrid& next, std::string& out) {
    int from = rows_;
    while (from > 0 && blank(next.row(from - 1))) --from;
    int filled = 0;
    for (int r = from; r < rows_; ++r) filled += written_over_[r] || !blank(shown_[r]);
    // A single line is cleared as cheaply on its own.
    if (filled < 2) return;
    if (from == 0) {
        out += strings_.clear;
        cleared();
        return;
    }
    if (strings_.ed.empty()) return;
    move_to(from, 0, out);
    out += strings_.ed;
    std::fill(shown_.begin() + from, shown_.begin() + rows_, blank_line());
    for (int r = from; r < rows_; ++r) written_over_[r] = false;
}

void FramePainter::paint_row(const ScreenGrid& next, int r, std::string& out) {
    const Line& want = next.row(r);
    Line& have = shown_[r];
    // A row written over is sent whole: every cell differs, the first too,
    // so that no way of moving along it sends the cells shown_ holds.
    const bool written_over = written_over_[r];
    written_over_[r] = false;
    auto differs = [&](int c) { return written_over || want[c] != have[c]; };
    int first = 0, end = kColumns;
    while (first < end && !differs(first)) ++first;
    while (end > first && !differs(end - 1)) --end;
    // From text_end on, next's line is blank: cleared rather than written
    // where that takes fewer bytes.
    int text_end = kColumns;
    while (text_end > 0 && want[text_end - 1] == ' ') --text_end;
    const int tail = std::max(first, text_end);
    const bool clear_tail =
        !strings_.el.empty() && end > tail && strings_.el.size() < static_cast<std::size_t>(end - tail);
    int stop = clear_tail ? tail : end;
    if (strings_.last_cell_scrolls && r == rows_ - 1) stop = std::min(stop, kColumns - 1);
    for (int c = first; c < stop;) {
        if (!differs(c)) {
            ++c;
            continue;
        }
        move_to(r, c, out);
        for (; c < stop && differs(c); ++c) put_cell(next, r, c, out);
    }
    if (clear_tail) {
        move_to(r, tail, out);
        out += strings_.el;
        std::fill(have.begin() + tail, have.end(), ' ');
    }
}

void FramePainter::move_to(int r, int c, std::string& out) {
    if (row_ == r && col_ == c) return;
    enum class Way { Address, Along, Back, Down } way = Way::Address;
    std::size_t cost = static_cast<std::size_t>(-1);
    // No description places the cursor in fewer bytes than the first, nor
    // needs more than the second: a way is priced only where it might be
    // shorter (each cell sent again takes a byte at least).
    constexpr std::size_t kShortestAddress = 3, kLongestAddress = 16;
    auto consider = [&](Way w, std::size_t least, auto bytes) {
        if (least < std::min(cost, kLongestAddress)) {
            const std::size_t b = bytes();
            if (b < cost) {
                way = w;
                cost = b;
            }
        }
    };
    const auto cells = [](int n) { return static_cast<std::size_t>(n); };
    if (row_ >= 0 && col_ >= 0) {
        // Along the line, the cells on the way sent again as they are.
        if (row_ == r && col_ < c) consider(Way::Along, cells(c - col_), [&] { return shown_bytes(r, col_, c); });
        if (!strings_.cr.empty()) {
            const std::size_t back = strings_.cr.size();
            if (row_ == r) consider(Way::Back, back + cells(c), [&] { return back + shown_bytes(r, 0, c); });
            const std::size_t down = back + cells(r - row_) * strings_.cud1.size();
            if (row_ < r && !strings_.cud1.empty())
                consider(Way::Down, down + cells(c), [&] { return down + shown_bytes(r, 0, c); });
        }
    }
    consider(Way::Address, kShortestAddress, [&] { return address(r, c).size(); });
    switch (way) {
        case Way::Address:
            out += address(r, c);
            break;
        case Way::Along:
            append_shown(r, col_, c, out);
            break;
        case Way::Back:
            out += strings_.cr;
            append_shown(r, 0, c, out);
            break;
        case Way::Down:
            out += strings_.cr;
            for (int k = row_; k < r; ++k) out += strings_.cud1;
            append_shown(r, 0, c, out);
            break;
    }
    row_ = r;
    col_ = c;
}

const std::string& FramePainter::address(int r, int c) {
    auto [at, added] = addresses_.try_emplace(r * kColumns + c);
    if (added) at->second = with_parameters(strings_.cup, r, c);
    return at->second;
}

void FramePainter::put_cell(const ScreenGrid& next, int r, int c, std::string& out) {
    out += glyphs_[next.at(r, c)];
    shown_[r][c] = next.at(r, c);
    col_ = c + 1;
    // After the last column a terminal may wait to wrap, or have wrapped.
    if (col_ == kColumns) row_ = col_ = -1;
}

std::size_t FramePainter::shown_bytes(int r, int from, int to) const {
    std::size_t bytes = 0;
    for (int c = from; c < to; ++c) bytes += glyphs_[shown_[r][c]].size();
    return bytes;
}

void FramePainter::append_shown(int r, int from, int to, std::string& out) const {
    for (int c = from; c < to; ++c) out += glyphs_[shown_[r][c]];
}

}  // namespace tallybox
