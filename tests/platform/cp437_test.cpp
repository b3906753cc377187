/*
 * Checks the mapping between code page 437 bytes and Unicode, first by single characters, then by
 * whole strings in UTF-8. Going out, screen text and printed text differ: the first turns low
 * bytes into glyphs, the second keeps them as control codes. Coming back, from_utf8 gives bytes or
 * throws NotInCodePage, whose message is compared word for word. The last test switches the
 * process's locale and restores it.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace tallybox::cp437 {
namespace {

TEST(Cp437, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char32_t ch;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x0D, 0x266A}, {0x1F, 0x25BC}, {' ', U' '},
        {'A', U'A'},    {'~', U'~'},    {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9E, 0x20A7},
        {0xB3, 0x2502}, {0xC4, 0x2500}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0},
        {0xF8, 0x00B0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_unicode(c.byte), c.ch) << "byte " << int(c.byte);
        EXPECT_EQ(from_unicode(c.ch), c.byte) << "character " << std::hex << unsigned(c.ch);
    }
}

TEST(Cp437, EveryByteRoundTripsThroughADistinctCharacter) {
    // A shared character would also break the round trip for one of its bytes; the set names the
    // cause.
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        char32_t ch = to_unicode(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(ch).second) << "byte " << b << " shares its character";
        EXPECT_EQ(from_unicode(ch), b) << "byte " << b;
    }
}

TEST(Cp437, TypedControlsPassAndForeignCharactersAreRefused) {
    EXPECT_EQ(from_unicode(3), 3);       // Ctrl+C
    EXPECT_EQ(from_unicode(27), 27);     // Escape
    // from_unicode accepts more than to_unicode gives: byte 0x7F comes from U+2302 in the table
    // above and from U+007F here.
    EXPECT_EQ(from_unicode(0x7F), 0x7F);
    EXPECT_EQ(from_unicode(0x03B2), 0xE1);  // Greek beta for the sharp s
    for (char32_t foreign : {char32_t{0x20AC}, char32_t{0x00C0}, char32_t{0x0080}, char32_t{0x4E2D}, char32_t{0x1F600}})
        EXPECT_EQ(from_unicode(foreign), std::nullopt) << std::hex << unsigned(foreign);
}

TEST(Cp437, ScreenTextInUtf8ShowsByteZeroAsBlank) {
    EXPECT_EQ(to_utf8(std::string("A\x01\xB0\xE1", 4)), "A\u263A\u2591\u00DF");
    // Without the length the string would end at its zero byte.
    EXPECT_EQ(to_utf8(std::string("\0x", 2)), " x");
    EXPECT_EQ(to_utf8("\xFF"), "\u00A0");
}

TEST(Cp437, PrintedTextInUtf8KeepsItsControlCodes) {
    // Byte 0x01 stays as it is here, while to_utf8 above makes it U+263A.
    EXPECT_EQ(text_to_utf8(std::string("CAF\x90 \xAB\r\n\x0C\x01\x7F\xB0", 12)),
              std::string("CAF\u00C9 \u00BD\r\n\x0C\x01\x7F\u2591"));
}

TEST(Cp437, Utf8TextBecomesBytesOrSaysWhatItCannotTake) {
    std::string every_byte;
    // Byte 0 is left out: it shows as a blank and would come back as 0x20.
    for (int b = 1; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
    EXPECT_EQ(from_utf8(to_utf8(every_byte)), every_byte);
    EXPECT_EQ(from_utf8(""), "");

    struct Case {
        std::string text;
        std::string problem;
    };
    // Positions count from 1 and name where the bad sequence starts.
    const Case refused[] = {
        {"PRICE \u20AC5", "U+20AC \u20AC is not in code page 437"},
        {"\U0001F600", "U+1F600 \U0001F600 is not in code page 437"},
        {"AB\xC3", "invalid UTF-8 at byte 3"},            // cut short
        {"\xC3(", "invalid UTF-8 at byte 1"},             // no continuation byte
        {"\xC0\xAF", "invalid UTF-8 at byte 1"},          // overlong "/"
        {"\xED\xA0\x80", "invalid UTF-8 at byte 1"},      // a surrogate
        {"\xF4\x90\x80\x80", "invalid UTF-8 at byte 1"},  // beyond U+10FFFF
        {"\xFF", "invalid UTF-8 at byte 1"},
    };
    for (const Case& c : refused) {
        try {
            from_utf8(c.text);
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const NotInCodePage& problem) {
            EXPECT_EQ(problem.what(), c.problem);
        }
    }
}

// Each glyph takes exactly one terminal column, or the grid would tear.
TEST(Cp437, EveryGlyphIsOneColumnWide) {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because a later setlocale may overwrite the string it returned.
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(glyph(static_cast<unsigned char>(b)))), 1) << "byte " << b;
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace tallybox::cp437
