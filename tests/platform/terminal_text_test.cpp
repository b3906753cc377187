// What a terminal is shown of a message or an output: every control
// character and stray byte as an escape, while a file or a pipe gets every
// byte as it is.

#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace tallybox::testing {
namespace {

TEST(TerminalText, ControlCharactersAndStrayBytesAreEscapedAndTheLayoutStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"M\u00DCLLER \u2591\n", "M\u00DCLLER \u2591\n"},
        {"a\tb\r\n", "a\tb\r\n"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x1b]0;PWNED\x07", "\\x1b]0;PWNED\\x07"},
        {"a\rb", "a\\x0db"},
        {"\x7f", "\\x7f"},
        {"\xC2\x9B" "2J", "\\xc2\\x9b2J"},  // CSI as a C1 character
        {"\xFF\xC3", "\\xff\\xc3"},
        {"\xE2\x96", "\\xe2\\x96"},  // cut off
        {std::string("\0", 1), "\\x00"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(shown_on_terminal(text), shown) << text;

    // A terminal not in UTF-8 takes 0x80 to 0x9F for C1 control codes,
    // wherever they stand in a character's bytes.
    const std::pair<std::string, std::string> eight_bit[] = {
        {"\u255B" "2J", "\\xe2\\x95\\x9b2J"},  // 9B is CSI there
        {"\u2550", "\\xe2\\x95\\x90"},           // 90 starts a device control string
        {"\u00DC", "\\xc3\\x9c"},                    // even a letter's: C3 9C
        {"caf\u00E9 \u00B1\n", "caf\u00E9 \u00B1\n"},  // none of them, as they were
    };
    for (const auto& [text, shown] : eight_bit) EXPECT_EQ(shown_on_terminal(text, false), shown) << text;
}

TEST(TerminalText, PassesWholeLinesAndTheRestAtTheEnd) {
    std::ostringstream target;
    {
        TerminalText text(target, true);
        text.stream() << "M\xC3";
        EXPECT_EQ(target.str(), "") << "no line is whole yet";
        text.stream() << "\xBCLLER\x1b\nend" << '\x1b';
        EXPECT_EQ(target.str(), "M\u00FCLLER\\x1b\n");
    }
    EXPECT_EQ(target.str(), "M\u00FCLLER\\x1b\nend\\x1b");
    std::ostringstream eight_bit;
    TerminalText(eight_bit, true, false).stream() << "\u255B2J\n";
    EXPECT_EQ(eight_bit.str(), "\\xe2\\x95\\x9b2J\n");
    std::ostringstream file;
    TerminalText(file, false).stream() << "\x1b[2J\n";
    EXPECT_EQ(file.str(), "\x1b[2J\n");
}

}  // namespace
}  // namespace tallybox::testing
