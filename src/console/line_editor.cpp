/*
 * Keeps the typed line in text_ and repaints it on the grid after each key except Enter, which
 * ends the line at once. Grid cells are counted in one run from the top left, so the start
 * position plus an index gives row and column by division, and wrapping needs no special case. The
 * starting cell is taken from the grid's cursor at construction, so the prompt must be written
 * before that. finish comes last, once no more keys will be applied.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/devices.h"
#include "console/screen_grid.h"

namespace tallybox {

namespace {
constexpr int kCols = ScreenGrid::kColumns;
constexpr int kCells = ScreenGrid::kScrollRows * ScreenGrid::kColumns;
constexpr int kTabStop = 8;
}  // namespace

LineEditor::LineEditor(ScreenGrid& grid, Display& display)
    : grid_(grid), display_(display), start_row_(grid.cursor_row()), start_col_(grid.cursor_col()) {}

bool LineEditor::press(Key key) {
    switch (key.code) {
        case KeyCode::Char:
            switch (key.ch) {
                case kEnter:
                    insert_ = false;
                    return true;
                case kBackspace:
                    // The decrement comes first, so the character before the cursor goes and the
                    // cursor moves onto its place.
                    if (cursor_ > 0) text_.erase(--cursor_, 1);
                    break;
                case kEscape:
                    text_.clear();
                    cursor_ = 0;
                    insert_ = false;
                    break;
                case kTab: {
                    // The column is the one on screen, prompt included: starting at column 2 with
                    // 3 characters before the cursor gives column 5, so 3 blanks reach column 8.
                    int column = (start_col_ + static_cast<int>(cursor_)) % kCols;
                    insert_blanks(kTabStop - column % kTabStop);
                    break;
                }
                default:
                    if (key.ch < 32)
                        display_.warning();
                    else
                        type(key.ch);
            }
            break;
        case KeyCode::Left:
            if (cursor_ > 0) --cursor_;
            insert_ = false;
            break;
        case KeyCode::Right:
            if (cursor_ < text_.size()) ++cursor_;
            insert_ = false;
            break;
        case KeyCode::End:
            cursor_ = text_.size();
            insert_ = false;
            break;
        case KeyCode::CtrlEnd:
            text_.erase(cursor_);
            insert_ = false;
            break;
        case KeyCode::Delete:
            if (cursor_ < text_.size()) text_.erase(cursor_, 1);
            break;
        case KeyCode::Insert:
            insert_ = !insert_;
            break;
        default:  // Up, Down, Home, Ctrl+Home, Ctrl+arrows, Ctrl+Enter, empty function keys
            display_.warning();
            break;
    }
    redraw();
    return false;
}

void LineEditor::type(unsigned char ch) {
    // Overwriting adds no length, so it still works in a full line; at the end of the text a
    // character is appended even with insert off.
    if (!insert_ && cursor_ < text_.size()) {
        text_[cursor_++] = static_cast<char>(ch);
        return;
    }
    if (text_.size() >= kMaxLength) {
        display_.warning();
        return;
    }
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_++), static_cast<char>(ch));
}

void LineEditor::insert_blanks(std::size_t n) {
    // This cannot wrap below 0, because both ways of adding text stop at kMaxLength.
    std::size_t room = kMaxLength - text_.size();
    if (room == 0) {
        display_.warning();
        return;
    }
    n = std::min(n, room);
    text_.insert(cursor_, n, ' ');
    cursor_ += n;
}

void LineEditor::redraw() {
    // Scroll while the end of the text (where the cursor may go) would fall
    // below the last scrolling line.
    while (start_position() + static_cast<int>(text_.size()) >= kCells && start_row_ > 0) {
        // Scrolling moves the text already drawn up a row, so start_row_ must follow. A start at
        // row 23, column 0 scrolls once when the text reaches 80 characters.
        grid_.scroll_up();
        --start_row_;
    }
    // Covers the previous length too, so that cells left over from a longer text are blanked.
    std::size_t cells = std::max(text_.size(), drawn_);
    for (std::size_t i = 0; i < cells; ++i) {
        int pos = start_position() + static_cast<int>(i);
        if (pos >= kCells) break;
        grid_.set(pos / kCols, pos % kCols, i < text_.size() ? static_cast<unsigned char>(text_[i]) : ' ');
    }
    drawn_ = text_.size();
    int pos = std::min(start_position() + static_cast<int>(cursor_), kCells - 1);
    grid_.set_cursor(pos / kCols, pos % kCols);
}

void LineEditor::finish() {
    int end = start_position() + static_cast<int>(text_.size());
    int end_row = end / kCols;
    // A text that fills its last line exactly already leaves the cursor at
    // the start of the next one.
    bool at_line_start = end % kCols == 0 && !text_.empty() && end_row > start_row_;
    // 80 characters typed from column 0 of row 5 end at row 6, column 0; a new_line there would
    // leave an empty row.
    if (at_line_start) {
        if (end_row >= ScreenGrid::kScrollRows) {
            grid_.scroll_up();
            end_row = ScreenGrid::kScrollRows - 1;
        }
        grid_.set_cursor(end_row, 0);
        return;
    }
    grid_.set_cursor(std::min(end_row, ScreenGrid::kScrollRows - 1), end % kCols);
    grid_.new_line();
}

}  // namespace tallybox
