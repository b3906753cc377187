#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tallybox {
namespace {

// tmux's line drawing, as its description gives it.
const LineDrawingStrings kTmuxDrawing = {
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f", "\033(B\033)0"};

// A terminal that is not in UTF-8 is sent no byte from 0x80 to 0x9F for any
// of the code page's characters: those it lacks are drawn with its line
// drawing, or stand in as plain characters.
TEST(TerminalCharset, EightBitTerminalsGetTheirOwnBytesLineDrawingOrLookAlikes) {
    struct Case {
        const char* codeset;
        bool line_drawing;
        unsigned char byte;
        std::string glyph;
    };
    const Case cases[] = {
        {"ISO-8859-1", true, 'A', "A"},
        {"ISO-8859-1", true, 0x82, "\xE9"},  // é
        {"ISO-8859-1", true, 0x9B, "\xA2"},  // ¢
        {"ISO-8859-1", true, 0xFF, "\xA0"},  // no-break space
        {"ISO-8859-1", true, 0xB3, "\x0Ex\x0F"},  // │
        {"ISO-8859-1", true, 0xBE, "\x0Ej\x0F"},  // ╛, whose UTF-8 holds 0x9B
        {"ISO-8859-1", true, 0xCD, "\x0Eq\x0F"},  // ═, as the single line
        {"ISO-8859-1", true, 0xB1, "\x0E" "a\x0F"},  // ▒
        {"ISO-8859-1", true, 0xF8, "\xB0"},  // °, the set's own rather than the line drawing's
        {"ISO-8859-1", false, 0xB3, "|"},
        {"ISO-8859-1", false, 0xC5, "+"},  // ┼
        {"ISO-8859-1", false, 0xCD, "="},
        {"ISO-8859-1", false, 0xDB, "#"},  // █
        {"ISO-8859-1", true, 0xE0, "?"},  // α
        {"ISO-8859-1", true, 0x9F, "?"},  // ƒ
        {"ANSI_X3.4-1968", true, 0x82, "?"},
        {"ANSI_X3.4-1968", true, 0xC4, "\x0Eq\x0F"},  // ─
        {"ANSI_X3.4-1968", true, 0xF8, "\x0E" "f\x0F"},  // °
        {"ANSI_X3.4-1968", false, 0xFF, " "},
    };
    for (const Case& c : cases) {
        TerminalCharset charset(c.codeset, c.line_drawing ? kTmuxDrawing : LineDrawingStrings{});
        EXPECT_FALSE(charset.utf8());
        EXPECT_EQ(charset.glyphs()[c.byte], c.glyph) << c.codeset << " byte " << int{c.byte};
    }
    for (const char* codeset : {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "ANSI_X3.4-1968"}) {
        for (const LineDrawingStrings& drawing : {kTmuxDrawing, LineDrawingStrings{}}) {
            TerminalCharset charset(codeset, drawing);
            for (int b = 0; b < 256; ++b) {
                const std::string& glyph = charset.glyphs()[b];
                ASSERT_FALSE(glyph.empty());
                for (unsigned char sent : glyph)
                    EXPECT_FALSE(sent >= 0x80 && sent <= 0x9F) << codeset << " byte " << b << " sends " << int{sent};
            }
        }
    }
}

// The line drawing is made ready only where a glyph uses it.
TEST(TerminalCharset, LineDrawingIsMadeReadyOnlyWhereItIsUsed) {
    EXPECT_EQ(TerminalCharset("ISO-8859-1", kTmuxDrawing).enable_line_drawing(), "\033(B\033)0");
    LineDrawingStrings without_acsc = kTmuxDrawing;
    without_acsc.acsc.clear();
    TerminalCharset plain("ISO-8859-1", without_acsc);
    EXPECT_EQ(plain.enable_line_drawing(), "");
    EXPECT_EQ(plain.glyphs()[0xC4], "-");
}

// Typed bytes of a Latin-1 terminal are its characters; a character
// outside the code page is named in the terminal's bytes where it has
// them, else by its code point; a control code is no character.
TEST(TerminalCharset, TypedBytesAndNamedCharactersOfALatin1Terminal) {
    TerminalCharset latin1("ISO-8859-1", kTmuxDrawing);
    EXPECT_EQ(latin1.typed('a'), U'a');
    EXPECT_EQ(latin1.typed(0xE9), U'\u00E9');
    EXPECT_EQ(latin1.typed(0xD8), U'\u00D8');
    EXPECT_EQ(latin1.typed(0x9B), std::nullopt);
    EXPECT_EQ(latin1.shown(U'\u00D8'), "\xD8");
    EXPECT_EQ(latin1.shown(U'\u20AC'), "U+20AC");
    EXPECT_EQ(latin1.shown(U'\u011F'), "U+011F");
    TerminalCharset ascii("ANSI_X3.4-1968", kTmuxDrawing);
    EXPECT_EQ(ascii.typed(0xE9), std::nullopt);
    EXPECT_EQ(ascii.shown(U'\u00D8'), "U+00D8");
}

// A UTF-8 terminal is sent each character's own bytes where it takes one
// column; a notice names any character that takes a place.
TEST(TerminalCharset, Utf8TerminalsGetEachCharactersOwnBytes) {
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
    TerminalCharset utf8("UTF-8", kTmuxDrawing);
    EXPECT_TRUE(utf8.utf8());
    EXPECT_EQ(utf8.glyphs()[0xBE], "\u255B");
    EXPECT_EQ(utf8.glyphs()[0x00], " ");
    EXPECT_EQ(utf8.enable_line_drawing(), "");
    EXPECT_EQ(utf8.shown(U'\u00D8'), "\u00D8");
    EXPECT_EQ(utf8.shown(U'\u4E2D'), "\u4E2D");
    EXPECT_EQ(utf8.shown(U'\u0301'), "U+0301") << "a combining accent takes no place of its own";
    std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace tallybox
