#pragma once
// One key press as the keyboard delivers it to the system.

namespace tallybox {

// Keys that type no character of their own. Enter, Backspace, Tab, Escape
// and Ctrl+C arrive as characters (codes 13, 8, 9, 27 and 3).
enum class KeyCode {
    Char,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Up, Down, Left, Right,
    Home, End, PageUp, PageDown,
    Insert, Delete,
    CtrlHome, CtrlEnd, CtrlLeft, CtrlRight, CtrlEnter,
    Other,
    // No key: the display changed its size during the wait, and what it
    // shows may be made anew for it. Only the keyboard sees it.
    Resized,
};

struct Key {
    KeyCode code = KeyCode::Char;
    unsigned char ch = 0;  // the character when code is Char

    static constexpr Key character(unsigned char c) { return Key{KeyCode::Char, c}; }
    static constexpr Key special(KeyCode k) { return Key{k, 0}; }
    static constexpr Key function(int n) { return Key{static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1), 0}; }
    // The function-key number 1..10, or 0 for any other key.
    constexpr int function_number() const {
        int k = static_cast<int>(code) - static_cast<int>(KeyCode::F1) + 1;
        return k >= 1 && k <= 10 ? k : 0;
    }
    friend constexpr bool operator==(Key, Key) = default;
};

inline constexpr unsigned char kEnter = 13;
inline constexpr unsigned char kBackspace = 8;
inline constexpr unsigned char kTab = 9;
inline constexpr unsigned char kEscape = 27;
inline constexpr unsigned char kCtrlC = 3;

}  // namespace tallybox
