#pragma once
// The real screen and keyboard: the terminal the program was started in,
// driven through curses.

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/devices.h"
#include "console/screen_grid.h"
#include "platform/frame_capture.h"
#include "platform/frame_painter.h"
#include "platform/screen_switching.h"

namespace tallybox {

// The terminal cannot be taken over (no terminal, an unknown terminal type).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Terminal : public Display, public KeySource {
public:
    static constexpr int kEscapeDelayMs = 25;

    // Takes over the terminal on the given descriptors (standard input and
    // output by default); term_type overrides TERM. Throws TerminalError.
    explicit Terminal(int in_fd = 0, int out_fd = 1, const char* term_type = nullptr);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override;

    // Why the program cannot run in this terminal (too small), if it cannot.
    std::optional<std::string> size_problem() const;
    // Whether the terminal speaks UTF-8 (otherwise bytes 128-255 show as '?').
    bool utf8() const { return utf8_; }

    // Gives the terminal back to the shell. With last_screen, what the
    // program showed last stays readable above the shell's prompt.
    void close(const ScreenGrid* last_screen = nullptr);

    // The signal that asked the program to end (SIGHUP as well when the
    // terminal was lost), or 0.
    int ending_signal() const;

    void show(const ScreenGrid& grid) override;
    void beep() override;
    void warning() override;
    // Throws EndingSignal once a signal has asked the program to end, or
    // when the terminal is gone.
    Key next_key() override;
    bool key_waiting() override;

private:
    // Brings the terminal up to date with curses' picture, in one write.
    void refresh();
    // Paints the last grid shown and places the cursor.
    void paint();
    // Shows the notice that stands in for the grid in a small terminal.
    void paint_too_small();
    // Follows a change of the terminal's size.
    void resized();
    // Whether the grid's last cell is the terminal's and would scroll it.
    bool last_cell_scrolls() const;
    // Acts on what job control asked since the last look: stops the
    // program with the terminal given back, or takes the terminal again
    // after a stop and repaints it. True when it did either.
    bool follow_job_control();
    // After a stop: the program's modes again, the screen at the terminal's
    // size now, repainted whole.
    void continued();
    // After Escape: swallows the rest of a key sequence curses does not
    // know, and tells what it was.
    enum class Skipped { Nothing, UnknownKey, Reply };
    Skipped skip_unknown_sequence();
    // Whether a whole sequence that came in is a reply of the terminal's;
    // an answer to the start-up question is kept.
    bool took_reply(std::string_view sequence);
    // Whether a key code curses decoded is bound to what is really a reply
    // (xterm's description gives Shift+F3 the bytes of a position report).
    bool reply_key_code(int code);
    // Takes the replies that have come and are still unread, while answers
    // to the start-up question are awaited.
    void take_waiting_replies();
    // Ends the program as a hang-up does when the terminal is gone (end of
    // input).
    [[noreturn]] void input_lost();
    // Waits until the keyboard or a signal wakes the program; a terminal
    // that has hung up ends the run as a hang-up does. The count of bytes
    // waiting when the keyboard woke it, else -1.
    int wait_for_input();
    // Line n of the grid as this terminal shows it, without trailing blanks.
    std::string shown_text(const ScreenGrid& grid, int line) const;

    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    void* screen_ = nullptr;  // the curses SCREEN
    std::unique_ptr<FrameCapture> frames_;
    int known_waiting_ = -1;  // bytes waiting as key_waiting found them
    int suspend_key_ = -1;  // the terminal's suspend character, if it has one
    bool utf8_ = false;
    bool asked_ = false;  // whether the start-up question went out
    SwitchingAnswers answers_;
    bool too_small_ = false;
    bool has_grid_ = false;
    ScreenGrid last_;
    // Curses keeps the terminal's modes and reads the keys; the grid is
    // painted without it. Its own picture stays blank, as the terminal's
    // is when it last drew.
    std::optional<FramePainter> painter_;
    std::string frame_;  // the bytes of the frame being painted
    bool cursor_shown_ = true;  // as the terminal was last told
    std::array<wchar_t, 256> shown_{};  // what each byte looks like here
    std::unordered_map<int, Key> keys_;  // curses key codes to keys
};

}  // namespace tallybox
