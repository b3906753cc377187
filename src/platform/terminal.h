#pragma once
// The real screen and keyboard: the terminal the program was started in,
// spoken to as its terminfo description says.

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/devices.h"
#include "console/screen_grid.h"
#include "platform/frame_painter.h"
#include "platform/key_decoder.h"
#include "platform/screen_switching.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_input.h"
#include "platform/terminal_modes.h"

namespace tallybox {

// The terminal cannot be taken over (no terminal, an unknown terminal type).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Terminal : public Display, public KeySource {
public:
    // Takes over the terminal on the given descriptors (standard input and
    // output by default); term_type overrides TERM. Throws TerminalError.
    explicit Terminal(int in_fd = 0, int out_fd = 1, const char* term_type = nullptr);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override;

    // Whether the terminal is spoken to in UTF-8 (otherwise in the locale's
    // 8-bit character set).
    bool utf8() const { return charset_->utf8(); }

    // Gives the terminal back to the shell. With last_screen, what the
    // program showed last stays readable above the shell's prompt.
    void close(const ScreenGrid* last_screen = nullptr);

    // The signal that asked the program to end (SIGHUP as well when the
    // terminal was lost), or 0.
    int ending_signal() const;

    void show(const ScreenGrid& grid) override;
    int shown_lines() const override { return std::min(rows_, ScreenGrid::kRows); }
    void beep() override;
    void warning() override;
    // Throws EndingSignal once a signal has asked the program to end, or
    // when the terminal is gone.
    Key next_key() override;
    bool key_waiting() override;

private:
    // What the description gives for the notice of a terminal too small
    // and for the bell.
    struct Strings {
        std::string cup;    // the cursor to a row and column: a format
        std::string clear;  // the screen cleared, the cursor home
        std::string ring;   // the bell (bel, else flash)
    };

    // Gives the terminal back to the shell, its modes and its screen, with
    // after written there.
    void give_back(std::string_view after);
    // Sends a frame after whatever waits for the front of the next one, in
    // one write().
    void send(std::string_view frame);
    // Paints the last grid shown and places the cursor, and the notice of a
    // character refused where it is up.
    void paint();
    // Names a typed character outside the system's set on line 25, where
    // the terminal has one: the grid never holds it, nor the character.
    void tell_not_typed(char32_t ch);
    // The last grid shown as the terminal is to show it: a terminal of 24
    // lines has no line 25, and shows what the grid holds there (a history
    // page's status line) over its last line while it is there.
    const ScreenGrid& as_shown();
    // Shows the notice that stands in for the grid in a terminal too small
    // for it: what it needs and what it has. The program waits for room.
    void paint_too_small();
    // Refuses what was typed with the warning, once for all the bytes that
    // came in one read (a paste, a key's sequence).
    void refuse_bytes_of_this_read();
    // Takes the terminal's size from the terminal itself, and what follows
    // from it: whether the grid fits, and whether its last cell is the
    // terminal's own.
    void read_size();
    // Paints the whole screen anew: what the terminal shows is not known
    // (its size changed, or the shell wrote on it).
    void repaint();
    // Acts on what job control asked since the last look: stops the
    // program with the terminal given back, or takes the terminal again
    // after a stop and repaints it. True when it did either.
    bool follow_job_control();
    // After a stop: the program's modes and screen again, at the
    // terminal's size now, painted whole.
    void take_over_again();
    // Takes a whole reply of the terminal's that came in; an answer to the
    // start-up question is kept.
    void take_reply(std::string_view sequence);
    // Takes what the front of the bytes held decoded to where it is no key:
    // a reply of the terminal's, bytes that make no character and a
    // character outside the system's set, both refused with the warning.
    void take_what_is_no_key(const KeyDecoder::Decoded& d);
    // Takes the replies that have come and are still unread, while answers
    // to the start-up question are awaited.
    void take_waiting_replies();
    // The decoder of this terminal's keys.
    const KeyDecoder& decoder();
    // Line n of the grid as this terminal shows it, without trailing blanks.
    std::string shown_text(const ScreenGrid& grid, int line) const;

    int in_ = -1;
    int out_ = -1;
    bool open_ = false;
    std::optional<TerminalCharset> charset_;
    std::optional<TerminalModes> modes_;
    Strings strings_;
    std::optional<FramePainter> painter_;
    // Made when the first key is read, once the first screen is out.
    std::optional<KeyDecoder> decoder_;
    int rows_ = 0, columns_ = 0;
    bool last_cell_scrolls_ = false;  // the terminal's own: automatic margins without the newline glitch
    std::string unsent_question_;  // until it goes out with the first frame
    SwitchingAnswers answers_;
    bool too_small_ = false;
    bool has_grid_ = false;
    bool notice_shown_ = false;  // the too-small notice stands on the screen
    bool refused_in_this_read_ = false;  // the warning sounded for bytes of the last read already
    bool nothing_taken_since_wait_ = false;
    std::string not_typed_;     // the notice of a character refused, while it is up
    ScreenGrid last_;
    ScreenGrid folded_;  // last_ with line 25 over line 24, as a terminal of 24 lines shows it
    std::string for_next_frame_;  // to go out in front of it
    std::string frame_;           // the bytes of the frame being painted
    TerminalInput input_;
};

}  // namespace tallybox
