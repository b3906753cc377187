#pragma once
// The three kinds of keyboard input (line input, item input, key input) and
// the function-key strings that feed typed text into them.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.h"
#include "console/history_pager.h"
#include "console/item_input.h"

namespace tallybox {

class Channel;

class Keyboard {
public:
    static constexpr std::size_t kFunctionKeyLength = 15;

    Keyboard(KeySource& keys, Display& display, ScreenGrid& grid, Channel& screen)
        : keys_(keys), display_(display), grid_(grid), screen_(screen), pager_(grid) {}

    // The key F1..F10 types the first 15 characters of text from now on.
    void set_function_key(int n, std::string_view text);
    const std::string& function_key(int n) const { return function_keys_.at(n - 1); }

    // Shows the prompt unchanged and returns the whole typed line. While a
    // line is typed, PgUp and PgDn page through the screen's history; any
    // other key brings the live screen back first and then does its work.
    std::string line_input(std::string_view prompt);
    // Shows the prompt and "? ", and asks again until the line gives one
    // value of each type.
    std::vector<ItemValue> item_input(std::string_view prompt, const std::vector<ItemType>& types);
    std::string input_text(std::string_view prompt);
    std::int16_t input_integer(std::string_view prompt);
    // One key, not shown: its character, 13 for Enter, 0 for a key without one.
    unsigned char key_input();

    // The next key for an input: pending function-key text first; a function
    // key with a string starts delivering it; other keys come as pressed.
    // The screen (or the history page) is shown before a key is awaited.
    Key next_key();

    // Called each time before the keyboard waits for a key (not for keys
    // that a function key's string delivers).
    void before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }

private:
    std::string read_line();
    // Pages the history for PgUp and PgDn; false for every other key, with
    // the live screen back.
    bool paged(Key key);

    KeySource& keys_;
    Display& display_;
    ScreenGrid& grid_;
    Channel& screen_;
    std::array<std::string, 10> function_keys_;
    std::deque<unsigned char> pending_;
    HistoryPager pager_;
    std::function<void()> before_wait_;
};

}  // namespace tallybox
