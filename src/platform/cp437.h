#pragma once
// The system's 8-bit character set (code page 437) and its Unicode
// characters, for painting the grid on a UTF-8 terminal and for turning
// typed characters back into bytes.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallybox::cp437 {

// The Unicode character of a byte (byte 0 is U+0000; bytes 1-31 and 127
// are their graphic glyphs, not control characters).
char32_t to_unicode(unsigned char byte);

// The character as the screen shows it: like to_unicode, but byte 0 is a
// blank.
char32_t glyph(unsigned char byte);

// The byte of a Unicode character, if code page 437 has it. Control
// characters U+0000-U+001F and U+007F give their own byte, so typed control
// keys pass through unchanged.
std::optional<unsigned char> from_unicode(char32_t ch);

// Appends the UTF-8 encoding of a character.
void append_utf8(std::string& out, char32_t ch);

// How many bytes follow a UTF-8 sequence's first byte, or -1 where the
// byte cannot start one.
int utf8_continuation_bytes(unsigned char lead);

// The character that starts at text[pos], moving pos past it; nothing for
// a malformed, cut-off, overlong or surrogate sequence.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

// The bytes as the screen shows them, encoded in UTF-8.
std::string to_utf8(std::string_view bytes);

// The bytes as text for a printer that takes UTF-8: the control codes
// (line ends, form feeds; bytes below 32 and 127) stay control codes, and
// every other byte becomes its character.
std::string text_to_utf8(std::string_view bytes);

// The character's code point as it is written: "U+00D8".
std::string code_point(char32_t ch);

// Text that is not valid UTF-8 or holds a character the code page lacks;
// what() says which.
struct NotInCodePage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// UTF-8 text as bytes of the code page; throws NotInCodePage for text that
// has no such bytes.
std::string from_utf8(std::string_view text);

}  // namespace tallybox::cp437
