#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace tallybox {
namespace {

using Kind = KeyDecoder::Decoded::Kind;

KeyDecoder decoder() {
    KeyDecoder keys;
    keys.bind("\033OP", Key::function(1));
    keys.bind("\033[5~", Key::special(KeyCode::PageUp));
    keys.bind("\033[5;2~", Key::special(KeyCode::PageUp));
    keys.bind("\033[[A", Key::function(1));
    return keys;
}

// What the front of the bytes decodes to, before and after the escape
// delay has passed.
TEST(KeyDecoder, TakesTheFrontOfTheBytesApart) {
    struct Case {
        std::string bytes;
        bool ended;
        bool utf8;
        Kind kind;
        std::size_t used;
        Key key;
        char32_t refused = 0;
    };
    const Key other = Key::special(KeyCode::Other);
    const Key none = other;
    const Case cases[] = {
        {"\033OPx", false, true, Kind::Key, 3, Key::function(1)},            // a bound sequence, a key behind it
        {"\033[5;2~", false, true, Kind::Key, 6, Key::special(KeyCode::PageUp)},
        {"\033[5", false, true, Kind::Incomplete, 0, none},                   // the start of bound ones
        {"\033[5", true, true, Kind::Key, 3, other},                          // cut off for good
        {"\033", false, true, Kind::Incomplete, 0, none},
        {"\033", true, true, Kind::Key, 1, Key::character(kEscape)},          // a lone Escape
        {"\033x", false, true, Kind::Key, 1, Key::character(kEscape)},        // Escape, then a key of its own
        {"\033[99;9~", false, true, Kind::Key, 7, other},                     // a sequence nothing binds
        {"\033[1;2A#", false, true, Kind::Key, 6, other},
        {"\033Ox", false, true, Kind::Key, 3, other},
        {"\033[12;40R", false, true, Kind::Reply, 8, none},                  // a cursor position report
        {"\033[?62;22c", false, true, Kind::Reply, 9, none},                 // device attributes
        {"\033[12;4", false, true, Kind::Incomplete, 0, none},
        {"\033[>41;330;0c", false, true, Kind::Reply, 12, none},           // the terminal's type and version
        {"\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20mX", false, true, Kind::Key, 53, other},
        {"\033[1;2\x01", false, true, Kind::Key, 5, other},                // cut short by another byte
        {"a", false, true, Kind::Key, 1, Key::character('a')},
        {"\x7f", false, true, Kind::Key, 1, Key::character(kBackspace)},
        {"\n", false, true, Kind::Key, 1, Key::character(kEnter)},
        {"\x03", false, true, Kind::Key, 1, Key::character(kCtrlC)},
        {"\xc3\xa9", false, true, Kind::Key, 2, Key::character(0x82)},        // é
        {"\xe2\x96\x91", false, true, Kind::Key, 3, Key::character(0xB0)},    // ░
        {"\xe2\x96", false, true, Kind::Incomplete, 0, none},
        {"\xe2\x96", true, true, Kind::Undecodable, 2, none},
        {"\xc3z", false, true, Kind::Undecodable, 1, none},                   // no continuation
        {"\xff", false, true, Kind::Undecodable, 1, none},
        {"\xc0\xaf", false, true, Kind::Undecodable, 2, none},                // overlong
        {"\xe2\x82\xac", false, true, Kind::Refused, 3, none, U'\u20AC'},      // € is not in the set
        // Latin-1: a byte each, as the code page has its character
        {"\xe9z", false, false, Kind::Key, 1, Key::character(0x82)},          // é
        {"\xd8", false, false, Kind::Refused, 1, none, U'\u00D8'},            // Ø is not in the set
        {"\x9b", false, false, Kind::Undecodable, 1, none},                   // a control code, no character
        {"z", false, false, Kind::Key, 1, Key::character('z')},
    };
    const TerminalCharset utf8("UTF-8", {}), latin1("ISO-8859-1", {});
    const KeyDecoder keys = decoder();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.ended ? " ended" : "") + (c.utf8 ? "" : " Latin-1"));
        KeyDecoder::Decoded d = keys.decode(c.bytes, c.ended, c.utf8 ? utf8 : latin1);
        EXPECT_EQ(d.kind, c.kind);
        if (d.kind == Kind::Incomplete) continue;
        EXPECT_EQ(d.used, c.used);
        if (d.kind == Kind::Key) {
            EXPECT_EQ(d.key, c.key);
        }
        if (d.kind == Kind::Refused) {
            EXPECT_EQ(d.refused, c.refused);
        }
    }
}

// The first binding of a sequence holds; one that is the start of a bound
// sequence, or that a bound one starts, is not bound.
TEST(KeyDecoder, TheFirstBindingHoldsAndClashesAreLeftOut) {
    KeyDecoder keys = decoder();
    keys.bind("\033OP", Key::function(2));
    keys.bind("\033O", Key::special(KeyCode::Home));
    keys.bind("\033[5~~", Key::special(KeyCode::End));
    EXPECT_TRUE(keys.clashes("\033[5"));
    EXPECT_FALSE(keys.clashes("\033[6~"));
    EXPECT_EQ(keys.decode("\033OP", false, TerminalCharset("UTF-8", {})).key, Key::function(1));
    EXPECT_EQ(keys.decode("\033[5~~", false, TerminalCharset("UTF-8", {})).used, 4u) << "PgUp, then a tilde";
}

}  // namespace
}  // namespace tallybox
