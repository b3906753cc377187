// The line editor under arbitrary key events: every character code, the
// editing and cursor keys, function keys with arbitrary strings (Enter and
// control characters among them), feeding line input, item input and key
// input in turn.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/failure.h"
#include "console/line_editor.h"
#include "fuzz_check.h"
#include "support/test_console.h"

using namespace tallybox;
using namespace tallybox::testing;

namespace {

// Bytes from 0xE0 up stand for the keys that type no character.
Key key_of(unsigned char byte) {
    if (byte < 0xE0) return Key::character(byte);
    constexpr int kSpecials = static_cast<int>(KeyCode::Other);
    return Key::special(static_cast<KeyCode>(1 + (byte - 0xE0) % kSpecials));
}

void check_screen(TestConsole& c) {
    const ScreenGrid& grid = c.console.grid();
    fuzz::require(grid.cursor_row() >= 0 && grid.cursor_row() < ScreenGrid::kScrollRows, "cursor row on the screen");
    fuzz::require(grid.cursor_col() >= 0 && grid.cursor_col() < ScreenGrid::kColumns, "cursor column on the screen");
    fuzz::require(grid.trimmed_line(ScreenGrid::kRows).empty(), "line 25 stays blank");
    // What was shown last: the live screen, or a history page with its
    // status line and no cursor.
    const ScreenGrid& shown = c.display.shown;
    fuzz::require(shown.cursor_shown() == shown.trimmed_line(ScreenGrid::kRows).empty(),
                  "a status line on line 25 exactly while a history page is shown");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::string function_strings[3];
    for (std::string& text : function_strings) text = in.ConsumeRandomLengthString(20);
    const std::uint8_t kinds = in.ConsumeIntegral<std::uint8_t>();
    std::vector<Key> keys;
    for (unsigned char byte : in.ConsumeRemainingBytes<unsigned char>()) keys.push_back(key_of(byte));

    TestConsole c(keys);
    Keyboard& kb = c.kb();
    kb.set_function_key(1, function_strings[0]);
    kb.set_function_key(2, function_strings[1]);
    kb.set_function_key(10, function_strings[2]);
    try {
        for (int n = 0;; ++n) {
            switch ((kinds >> (2 * (n % 4))) & 3) {
                case 0: {
                    std::string line = kb.line_input("(COMMAND): ");
                    fuzz::require(line.size() <= LineEditor::kMaxLength, "at most 255 characters");
                    break;
                }
                case 1: kb.item_input("", {ItemType::Text, ItemType::Text}); break;
                case 2: kb.input_integer("N"); break;
                default: kb.key_input(); break;
            }
            check_screen(c);
        }
    } catch (const KeysExhausted&) {
    } catch (const Break&) {
    }
    check_screen(c);
    return 0;
}
