/*
 * Turns key presses into typed lines, checked items or single characters. Each input draws on
 * next_key, which replays a function key's string from pending_ before it asks the key source
 * again. read_line feeds the keys to a line editor made anew for each line, while PgUp and PgDn go
 * to the history pager; item_input repeats this until scan_items accepts the line.
 */
#include "console/keyboard.h"

#include "console/channel.h"
#include "console/failure.h"
#include "console/line_editor.h"
#include "console/screen_grid.h"

namespace tallybox {

// Numbers outside 1 to 10 are ignored; an empty text lets the key come through as itself again.
void Keyboard::set_function_key(int n, std::string_view text) {
    if (n < 1 || n > 10) return;
    function_keys_[n - 1] = std::string(text.substr(0, kFunctionKeyLength));
}

Key Keyboard::next_key() {
    while (pending_.empty()) {
        if (before_wait_) before_wait_();
        // Keys typed ahead are answered first: a screen for each of them
        // would be painted over at once. The last one's shows.
        if (!keys_.key_waiting()) display_.show(pager_.shown());
        Key key = keys_.next_key();
        // A resize never reaches the caller: an open history page is rebuilt and the wait starts
        // over.
        if (key.code == KeyCode::Resized) {
            pager_.fit(display_.shown_lines());
            continue;
        }
        int f = key.function_number();
        if (f == 0 || function_keys_[f - 1].empty()) return key;
        // With "ab" on F3, this call returns 'a' and the next one 'b', without waiting.
        pending_.assign(function_keys_[f - 1].begin(), function_keys_[f - 1].end());
    }
    unsigned char ch = pending_.front();
    pending_.pop_front();
    return Key::character(ch);
}

unsigned char Keyboard::key_input() {
    Key key = next_key();
    return key.code == KeyCode::Char ? key.ch : 0;
}

bool Keyboard::paged(Key key) {
    bool up = key.code == KeyCode::PageUp;
    if (!up && key.code != KeyCode::PageDown) {
        pager_.to_live();
        return false;
    }
    // Nothing more to page to: the warning, as the editor gives for a key
    // that cannot act.
    const int shown = display_.shown_lines();
    if (!(up ? pager_.page_up(shown) : pager_.page_down(shown))) display_.warning();
    return true;
}

std::string Keyboard::read_line() {
    pager_.to_live();  // a line given up by an exception may have left a page
    LineEditor editor(grid_, display_);
    for (;;) {
        Key key = next_key();
        if (paged(key)) continue;
        bool ctrl_c = key == Key::character(kCtrlC);
        if (ctrl_c || editor.press(key)) {
            editor.finish();
            // The editor moves the cursor itself, so the channel's column is reset here, before
            // Break too; a stale one would misplace later line breaks.
            screen_.set_column(0);
            if (ctrl_c) throw Break{};
            return editor.text();
        }
    }
}

std::string Keyboard::line_input(std::string_view prompt) {
    screen_.write_raw(prompt);
    return read_line();
}

std::vector<ItemValue> Keyboard::item_input(std::string_view prompt, const std::vector<ItemType>& types) {
    for (;;) {
        screen_.write_raw(prompt);
        screen_.write_raw("? ");
        ItemScan scan = scan_items(read_line(), types);
        if (auto* values = std::get_if<std::vector<ItemValue>>(&scan)) return std::move(*values);
        if (std::get<ItemRefusal>(scan) == ItemRefusal::Overflow) screen_.text("Overflow");
        screen_.text("?Redo from start");
    }
}

std::string Keyboard::input_text(std::string_view prompt) {
    // One type requested means one value in an accepted line, so front() has an element.
    return std::get<std::string>(item_input(prompt, {ItemType::Text}).front());
}

std::int16_t Keyboard::input_integer(std::string_view prompt) {
    return std::get<std::int16_t>(item_input(prompt, {ItemType::Integer}).front());
}

}  // namespace tallybox
