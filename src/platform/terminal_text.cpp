/*
 * Turns untrusted bytes into text that a terminal displays rather than obeys. TerminalText puts a
 * stream buffer before the target: writes collect in pending_, and whole lines go through
 * shown_on_terminal. A flush or the destructor passes what is left, so the target must outlive the
 * object.
 */
#include "platform/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"

namespace tallybox {

namespace {

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void append_escape(std::string& shown, unsigned char byte) {
    // Room for the backslash, the x, two hex digits and the closing zero.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    shown += escape;
}

}  // namespace

std::string shown_on_terminal(std::string_view text, bool utf8_terminal) {
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const std::optional<char32_t> c = cp437::next_utf8(text, pos);
        const bool layout = c == U'\n' || c == U'\t' || (c == U'\r' && text.substr(start, 2) == "\r\n");
        const std::string_view bytes = text.substr(start, pos - start);
        // Looks at raw bytes, not the character: U+255B is E2 95 9B in UTF-8, so its last two
        // bytes rule it out and it comes out as \xe2\x95\x9b.
        const bool c1_byte = !utf8_terminal && std::any_of(bytes.begin(), bytes.end(), [](char b) {
            return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
        });
        if (c && !c1_byte && (layout || !control(*c))) {
            shown += text.substr(start, pos - start);
            continue;
        }
        // After a failed decode just one byte is escaped, and decoding starts afresh at the next.
        if (!c) pos = start + 1;
        for (std::size_t i = start; i < pos; ++i) append_escape(shown, static_cast<unsigned char>(text[i]));
    }
    return shown;
}

std::string printout_on_terminal(std::string_view bytes) {
    std::string shown;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find("\r\n", pos), bytes.size());
        shown += cp437::to_utf8(bytes.substr(pos, end - pos));
        if (end < bytes.size()) shown += "\r\n";
        // Steps over the line end; after the last piece this lands beyond the size, which ends the
        // loop.
        pos = end + 2;
    }
    return shown;
}

// shown_ is given the address of lines_, which is declared before it and so is built first and
// destroyed later.
TerminalText::TerminalText(std::ostream& target, bool terminal, bool utf8_terminal)
    : target_(target), terminal_(terminal), lines_(target, utf8_terminal), shown_(&lines_) {}

TerminalText::~TerminalText() { lines_.pass_all(); }

TerminalText::Lines::int_type TerminalText::Lines::overflow(int_type c) {
    // An eof argument carries no character, and success must be reported as something other than
    // eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

// A line is passed once whole, so that no character is split.
std::streamsize TerminalText::Lines::xsputn(const char* s, std::streamsize n) {
    // Only the new bytes can hold the line end that makes a line whole.
    const std::size_t line_end = std::string_view(s, static_cast<std::size_t>(n)).rfind('\n');
    pending_.append(s, static_cast<std::size_t>(n));
    // With "abc" pending and "de\nf" new, line_end is 2 and 7 - 4 + 2 + 1 = 6 bytes pass, leaving
    // "f".
    if (line_end != std::string_view::npos) pass(pending_.size() - static_cast<std::size_t>(n) + line_end + 1);
    return n;
}

int TerminalText::Lines::sync() {
    pass_all();
    target_.flush();
    return target_ ? 0 : -1;
}

void TerminalText::Lines::pass(std::size_t count) {
    if (count == 0) return;
    target_ << shown_on_terminal(std::string_view(pending_).substr(0, count), utf8_terminal_);
    pending_.erase(0, count);
}

}  // namespace tallybox
