#pragma once
// What the programs write where a terminal reads it outside the screen
// (messages on standard error, tbxtool's output): no byte from a data
// file, a file name or a word of the command line may reach the terminal
// as a control character, which it would take as a command (ESC [ 2 J clears
// the screen, ESC ] 0 sets the window title). Written to a file or a pipe,
// every byte stays as it is.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tallybox {

// UTF-8 text with each control character (C0, DEL and C1) and each byte
// of no character shown as an escape, \x1b; the line feed, the tab and a
// carriage return before a line feed are the text's own layout and stay.
// For a terminal that is not in UTF-8, a character whose bytes hold one
// from 0x80 to 0x9F (a C1 control code there: the 9B of U+255B is CSI) is
// shown as escapes too.
std::string shown_on_terminal(std::string_view text, bool utf8_terminal = true);

// Printer bytes of code page 437 as the program draws them on its screen,
// in UTF-8: each byte its glyph (ESC an arrow), but for the line ends.
std::string printout_on_terminal(std::string_view bytes);

// The stream to write to target through: target itself where it is no
// terminal, else one that passes each line through shown_on_terminal, and
// the rest when it is flushed or done.
class TerminalText {
public:
    TerminalText(std::ostream& target, bool terminal, bool utf8_terminal = true);
    TerminalText(const TerminalText&) = delete;
    TerminalText& operator=(const TerminalText&) = delete;
    ~TerminalText();

    std::ostream& stream() { return terminal_ ? shown_ : target_; }

private:
    class Lines : public std::streambuf {
    public:
        Lines(std::ostream& target, bool utf8_terminal) : target_(target), utf8_terminal_(utf8_terminal) {}
        // Writes the pending text out to its end.
        void pass_all() { pass(pending_.size()); }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        void pass(std::size_t count);
        std::ostream& target_;
        bool utf8_terminal_;
        std::string pending_;
    };

    std::ostream& target_;
    bool terminal_;
    Lines lines_;
    std::ostream shown_;
};

}  // namespace tallybox
