#pragma once
// The character set the terminal is spoken to in: the one the locale names
// (LC_CTYPE), in UTF-8 or not. How each of the code page's 256 characters
// is shown there, which of the code page's characters a typed byte stands
// for, and how any character is written in a notice.
//
// A terminal that is not in UTF-8 takes the bytes 0x80 to 0x9F for control
// codes (0x9B starts a control sequence, as ESC [ does), so none of them is
// ever sent to it: a character its set lacks, or has only there, is drawn
// with the terminal's line drawing where it has that, else as a plain
// character that looks like it, else as '?'.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tallybox {

// What the terminal's description gives for its line drawing, without
// padding: acsc (pairs of a VT100 line-drawing character and the byte the
// terminal takes for it), and the bytes that switch the line-drawing set
// on for the characters after them (smacs) and off again (rmacs), and the
// bytes that make it ready (enacs), where the terminal needs them.
struct LineDrawingStrings {
    std::string acsc;
    std::string on;
    std::string off;
    std::string enable;
};

class TerminalCharset {
public:
    // The character set named codeset (as nl_langinfo(CODESET) names it).
    TerminalCharset(std::string codeset, const LineDrawingStrings& drawing);
    // Takes LC_CTYPE from the environment ("C" where it names no locale the
    // system has; number formatting and the rest keep the "C" locale the
    // system relies on), and gives its character set.
    static TerminalCharset of_environment(const LineDrawingStrings& drawing);

    bool utf8() const { return utf8_; }
    // The bytes that show each byte of the code page, in one column.
    const std::array<std::string, 256>& glyphs() const { return glyphs_; }
    // The bytes that make the line drawing the glyphs use ready, to be
    // sent whenever the program takes the terminal; empty where none do.
    const std::string& enable_line_drawing() const { return enable_; }

    // The character a byte typed on a terminal that is not in UTF-8 stands
    // for (bytes 0x80 to 0xFF; below them, ASCII); nothing where the
    // character set has none there.
    std::optional<char32_t> typed(unsigned char byte) const;
    // A character as this terminal shows it, for a notice: its own bytes
    // where it has the character, else its code point ("U+00D8").
    std::string shown(char32_t ch) const;

private:
    std::string codeset_;
    bool utf8_ = false;
    std::array<std::string, 256> glyphs_;
    std::array<char32_t, 128> high_{};  // the characters of bytes 0x80-0xFF; 0 where none or a control code
    std::string enable_;
};

}  // namespace tallybox
