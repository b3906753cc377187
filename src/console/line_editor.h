#pragma once
// The line editor behind line input and item input: overwrite and insert
// state, the editing keys, the 255-character limit. It edits in place on
// the screen grid, starting at the cursor.

#include <string>

#include "console/key.h"

namespace tallybox {

class Display;
class Keyboard;
class ScreenGrid;

class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    LineEditor(ScreenGrid& grid, Display& display);

    // Applies one key; true when Enter has ended the line.
    bool press(Key key);
    const std::string& text() const { return text_; }
    // Leaves the cursor at the start of the line after the text.
    void finish();

private:
    void type(unsigned char ch);
    void insert_blanks(std::size_t n);
    void redraw();
    int start_position() const { return start_row_ * 80 + start_col_; }

    ScreenGrid& grid_;
    Display& display_;
    std::string text_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
    int start_row_;
    int start_col_;
    std::size_t drawn_ = 0;
};

}  // namespace tallybox
