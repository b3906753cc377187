#include "platform/terminal.h"

#define NCURSES_NOMACROS 1
#include <curses.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "platform/cp437.h"
#include "platform/key_sequences.h"
#include "platform/screen_switching.h"
#include "platform/signals.h"
#include "platform/terminal_replies.h"
#include "platform/terminfo_strings.h"
#include "platform/write_all.h"

// Last: its capability macros have ordinary names.
#include <term.h>

namespace tallybox {
namespace {

// The keys the system knows, as the description names them.
struct DescribedKey {
    const char* capability;
    Key key;
};

const DescribedKey kDescribedKeys[] = {
    {"kf1", Key::function(1)},   {"kf2", Key::function(2)},   {"kf3", Key::function(3)},
    {"kf4", Key::function(4)},   {"kf5", Key::function(5)},   {"kf6", Key::function(6)},
    {"kf7", Key::function(7)},   {"kf8", Key::function(8)},   {"kf9", Key::function(9)},
    {"kf10", Key::function(10)},
    {"kcuu1", Key::special(KeyCode::Up)},      {"kcud1", Key::special(KeyCode::Down)},
    {"kcub1", Key::special(KeyCode::Left)},    {"kcuf1", Key::special(KeyCode::Right)},
    {"khome", Key::special(KeyCode::Home)},    {"kend", Key::special(KeyCode::End)},
    {"kfnd", Key::special(KeyCode::Home)},     {"kslt", Key::special(KeyCode::End)},
    {"ka1", Key::special(KeyCode::Home)},      {"kc1", Key::special(KeyCode::End)},
    {"kpp", Key::special(KeyCode::PageUp)},    {"knp", Key::special(KeyCode::PageDown)},
    {"ka3", Key::special(KeyCode::PageUp)},    {"kc3", Key::special(KeyCode::PageDown)},
    // Shift+PgUp and Shift+PgDn page as PgUp and PgDn do
    {"kPRV", Key::special(KeyCode::PageUp)},   {"kNXT", Key::special(KeyCode::PageDown)},
    {"kich1", Key::special(KeyCode::Insert)},  {"kdch1", Key::special(KeyCode::Delete)},
    {"kbs", Key::character(kBackspace)},       {"kent", Key::character(kEnter)},
    // keys that only the extended capabilities describe
    {"kHOM5", Key::special(KeyCode::CtrlHome)}, {"kEND5", Key::special(KeyCode::CtrlEnd)},
    {"kLFT5", Key::special(KeyCode::CtrlLeft)}, {"kRIT5", Key::special(KeyCode::CtrlRight)},
};

// One terminal at a time: the signals are the whole process's.
bool g_active = false;

// The notice that stands in for the screen in a terminal too small for it,
// in lines of the terminal's width: the pieces go on one line where they
// fit, each on its own where they do not, cut at the width.
std::vector<std::string> too_small_notice(int width, int height) {
    const std::string pieces[] = {
        "Terminal too small:",
        "needs at least " + std::to_string(ScreenGrid::kColumns) + "x" + std::to_string(ScreenGrid::kScrollRows) + ",",
        "has " + std::to_string(width) + "x" + std::to_string(height),
    };
    const auto room = static_cast<std::size_t>(width);
    std::vector<std::string> notice;
    for (const std::string& piece : pieces) {
        if (!notice.empty() && notice.back().size() + 1 + piece.size() <= room)
            notice.back() += " " + piece;
        else
            notice.push_back(piece.substr(0, room));
    }
    return notice;
}

// The sequences of every key the description names, the keys the system
// knows among them. Left out are replies of the terminal's (xterm's
// description gives Shift+F3 the bytes of a cursor position report) and
// single characters, which are typed as themselves (the Linux console's
// description names Ctrl+Z its suspend key). Read from the description's
// table, which the capabilities' names index.
std::vector<std::string> described_keys() {
    std::vector<std::string> sequences;
    for (int i = 0; strnames[i] != nullptr; ++i) {
        const char* s = CUR Strings[i];
        if (strnames[i][0] != 'k' || s == nullptr || s == reinterpret_cast<char*>(-1) || std::strlen(s) < 2 ||
            is_terminal_reply(s))
            continue;
        sequences.emplace_back(s);
    }
    return sequences;
}

// The key decoder for the current description: its sequences for the keys
// the system knows first; then those the common terminals send, where they
// do not clash with a longer or shorter one the description binds (one it
// binds to a key the system has no use for gives way: rxvt's
// Ctrl+Shift+Left is what xterm sends for Left); then the description's
// other keys, which are of no use.
KeyDecoder decoder_of_description() {
    KeyDecoder keys;
    for (const DescribedKey& k : kDescribedKeys) keys.bind(described(k.capability), k.key);
    // Those of the system's keys are bound already: binding them again
    // below changes nothing.
    std::vector<std::string> others = described_keys();
    KeyDecoder described;
    for (const std::string& s : others) described.bind(s, Key::special(KeyCode::Other));
    for (const KeySequence& k : common_key_sequences()) {
        std::string_view s = k.bytes;
        if (described.binds(s) || !described.clashes(s)) keys.bind(s, k.key);
    }
    for (const std::string& s : others) keys.bind(s, Key::special(KeyCode::Other));
    return keys;
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd, const char* term_type) {
    if (g_active) throw TerminalError("the terminal is already in use");
    if (!::isatty(in_fd) || !::isatty(out_fd)) throw TerminalError("standard input and output must be a terminal");
    const char* term = term_type != nullptr ? term_type : std::getenv("TERM");
    if (term == nullptr || *term == '\0') throw TerminalError("TERM is not set");
    int lookup = 0;
    if (setupterm(term, out_fd, &lookup) != OK)
        throw TerminalError(std::string("unknown terminal type \"") + term + "\"");
    // What was taken so far is given back before the refusal.
    auto refuse = [&](const std::string& why) {
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        del_curterm(cur_term);
        throw TerminalError(why);
    };
    // The grid is painted by placing the cursor and cleared as a whole; a
    // description without either would draw it all on one line.
    PaintStrings paint_strings;
    paint_strings.cup = strings_.cup = described("cup");
    paint_strings.clear = strings_.clear = described("clear");
    if (strings_.cup.empty() || strings_.clear.empty())
        refuse(std::string("terminal type \"") + term + "\" cannot place the cursor or clear the screen");
    paint_strings.el = described("el");
    paint_strings.ed = described("ed");
    paint_strings.dl = described("dl");
    paint_strings.cr = described("cr");
    paint_strings.cud1 = described("cud1");
    ModeStrings mode_strings;
    mode_strings.cup = strings_.cup;
    mode_strings.own_screen = described("smcup");
    mode_strings.shell_screen = described("rmcup");
    mode_strings.keypad_on = described("smkx");
    mode_strings.keypad_off = described("rmkx");
    mode_strings.attributes_off = described("sgr0");
    mode_strings.scroll_region = described("csr");
    mode_strings.show_cursor = described("cnorm");
    mode_strings.hide_cursor = described("civis");
    // The locale's character set, and the terminal's line drawing for the
    // characters it lacks.
    charset_.emplace(TerminalCharset::of_environment(
        {described("acsc"), described("smacs"), described("rmacs"), described("enacs")}));
    mode_strings.line_drawing = charset_->enable_line_drawing();
    strings_.ring = described("bel");
    if (strings_.ring.empty()) strings_.ring = described("flash");
    last_cell_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;

    in_ = ::fcntl(in_fd, F_DUPFD_CLOEXEC, 3);
    out_ = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
    if (in_ >= 0 && out_ >= 0) modes_ = TerminalModes::save(in_, std::move(mode_strings));
    if (!modes_) refuse("cannot open the terminal");
    input_ = TerminalInput(in_);
    if (!signals::watch()) refuse("cannot watch for signals");
    modes_->set_program_modes();
    open_ = true;
    g_active = true;

    painter_.emplace(std::move(paint_strings), charset_->glyphs());
    read_size();

    // The program's screen and keypad go out with the first frame, and the
    // question whether the terminal really switched screens with them; the
    // answers are taken from the input as they come.
    for_next_frame_ = modes_->bytes_to_enter(rows_);
    unsent_question_ = modes_->switching_question();
}

Terminal::~Terminal() { close(); }

void Terminal::read_size() {
    winsize size{};
    if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else {
        // A line that cannot tell: the description's word.
        rows_ = std::max(tigetnum("lines"), 0);
        columns_ = std::max(tigetnum("cols"), 0);
    }
    // Line 25 is never written but for a history page's status line, which
    // a terminal of 24 lines shows over its last: 24 lines are enough.
    too_small_ = rows_ < ScreenGrid::kScrollRows || columns_ < ScreenGrid::kColumns;
    painter_->set_rows(std::min(rows_, ScreenGrid::kRows));
    painter_->set_last_cell_scrolls(last_cell_scrolls_ && rows_ <= ScreenGrid::kRows &&
                                    columns_ == ScreenGrid::kColumns);
}

void Terminal::close(const ScreenGrid* last_screen) {
    if (!open_) return;
    take_waiting_replies();
    // The last screen stays without the notice of a character refused.
    if (!not_typed_.empty()) {
        not_typed_.clear();
        if (has_grid_ && !too_small_) paint();
    }
    // A terminal that has not answered is taken at its description's word.
    bool alternate_screen = modes_->has_own_screen() && answers_.verdict() != ScreenSwitching::Stays;
    std::string last_lines;

    // The normal screen is back and the program's last screen is gone with
    // the alternate one, or it never showed in a terminal too small for it:
    // its lines are written out where the shell continues, down to the line
    // the cursor left off on, so that the shell's prompt stands where the
    // program's next output would have (after a fatal error's empty line,
    // say).
    if (last_screen != nullptr && (alternate_screen || too_small_)) {
        int cursor_line = last_screen->cursor_row() + 1;
        int last = shown_text(*last_screen, cursor_line).empty() ? cursor_line - 1 : cursor_line;
        for (int n = cursor_line + 1; n <= ScreenGrid::kRows; ++n)
            if (!shown_text(*last_screen, n).empty()) last = n;
        for (int n = 1; n <= last; ++n) last_lines += shown_text(*last_screen, n) + "\r\n";
    }
    // The line drawing is made ready again: leaving the program's screen
    // may have put back what the terminal had before.
    if (!last_lines.empty()) last_lines.insert(0, charset_->enable_line_drawing());
    give_back(last_lines);
    signals::unwatch();
    ::close(in_);
    ::close(out_);
    in_ = out_ = -1;
    del_curterm(cur_term);
    open_ = false;
    g_active = false;
}

void Terminal::give_back(std::string_view after) {
    // What was kept for a first frame that never came goes out all the same,
    // but for the question: its answers would come to the shell.
    write_all(out_, std::exchange(for_next_frame_, {}) + modes_->bytes_to_leave(rows_) + std::string(after));
    modes_->restore_shell_modes();
}

std::string Terminal::shown_text(const ScreenGrid& grid, int line) const {
    std::string text;
    int end = ScreenGrid::kColumns;
    const std::array<std::string, 256>& glyphs = charset_->glyphs();
    while (end > 0 && glyphs[grid.at(line - 1, end - 1)] == " ") --end;
    for (int col = 0; col < end; ++col) text += glyphs[grid.at(line - 1, col)];
    return text;
}

void Terminal::show(const ScreenGrid& grid) {
    last_.copy_screen(grid);  // the cells only: the history stays with the console's grid
    has_grid_ = true;
    if (!open_) return;
    if (too_small_)
        paint_too_small();
    else
        paint();
}

void Terminal::send(std::string_view frame) {
    for_next_frame_ += std::exchange(unsent_question_, {});
    if (for_next_frame_.empty()) {
        write_all(out_, frame);
    } else {
        for_next_frame_ += frame;
        write_all(out_, for_next_frame_);
        for_next_frame_.clear();
    }
}

void Terminal::paint() {
    notice_shown_ = false;
    frame_.clear();
    modes_->set_cursor_shown(last_.cursor_shown(), frame_);
    const ScreenGrid& shown = as_shown();
    painter_->paint(shown, frame_);
    if (!not_typed_.empty() && rows_ >= ScreenGrid::kRows)
        painter_->paint_over(shown, ScreenGrid::kRows - 1, not_typed_, frame_);
    send(frame_);
}

void Terminal::tell_not_typed(char32_t ch) {
    if (too_small_ || rows_ < ScreenGrid::kRows || !has_grid_) return;
    not_typed_ = charset_->shown(ch) + " is not in the character set; not typed";
    frame_.clear();
    painter_->paint_over(as_shown(), ScreenGrid::kRows - 1, not_typed_, frame_);
    send(frame_);
}

const ScreenGrid& Terminal::as_shown() {
    constexpr int kLast = ScreenGrid::kRows - 1;
    if (rows_ > kLast || last_.trimmed_line(kLast + 1).empty()) return last_;
    folded_.copy_screen(last_);
    folded_.set_row(kLast - 1, last_.row(kLast));
    return folded_;
}

void Terminal::paint_too_small() {
    if (notice_shown_) return;
    notice_shown_ = true;
    frame_ = strings_.clear;
    const std::vector<std::string> notice = too_small_notice(columns_, rows_);
    for (int n = 0; n < static_cast<int>(notice.size()) && n < rows_; ++n)
        frame_ += with_parameters(strings_.cup, n, 0) + notice[static_cast<std::size_t>(n)];
    frame_ += with_parameters(strings_.cup, 0, 0);
    painter_->forget();
    send(frame_);
}

void Terminal::repaint() {
    if (too_small_) {
        notice_shown_ = false;  // cleared or cut by the terminal, perhaps
        paint_too_small();
        return;
    }
    painter_->forget();
    if (has_grid_) paint();
}

bool Terminal::follow_job_control() {
    switch (signals::job_control()) {
        case signals::JobControl::None:
            return false;
        case signals::JobControl::Stop:
            // The terminal goes back in the modes and on the screen the
            // shell had, with the cursor on its last line.
            give_back({});
            signals::stop_program();
            take_over_again();
            return true;
        case signals::JobControl::Repaint:
            take_over_again();
            return true;
    }
    return false;
}

void Terminal::take_over_again() {
    // Whatever modes the shell left, the program's again; the screen is
    // unknown (the shell wrote on it), and the size may have changed.
    modes_->set_program_modes();
    read_size();
    for_next_frame_ += modes_->bytes_to_enter(rows_);
    repaint();
}

// The terminal's bell (or its flash, if it has no bell).
void Terminal::beep() {
    if (open_) write_all(out_, strings_.ring);
}

// A terminal cannot play the two tones; the bell says the same.
void Terminal::warning() { beep(); }

void Terminal::take_reply(std::string_view sequence) {
    if (std::optional<CursorPosition> position = cursor_position_report(sequence)) answers_.take(*position);
}

void Terminal::take_waiting_replies() {
    // Only what has come by now: the end of the run never waits for the
    // terminal. Keys typed after the last one are the shell's, unread,
    // unless the answers are still to come behind them.
    while (modes_->has_own_screen() && unsent_question_.empty() && answers_.awaited()) {
        if (input_.held().empty() && !input_.read_waiting_byte()) return;
        KeyDecoder::Decoded d = decoder().decode(input_.held(), false, *charset_);
        if (d.kind == KeyDecoder::Decoded::Kind::Incomplete) {
            if (!input_.read_waiting_byte()) return;
            continue;
        }
        if (d.kind == KeyDecoder::Decoded::Kind::Reply) take_reply(input_.held().substr(0, d.used));
        input_.take(d.used);
    }
}

int Terminal::ending_signal() const { return signals::ending_signal(); }

const KeyDecoder& Terminal::decoder() {
    if (!decoder_) decoder_ = decoder_of_description();
    return *decoder_;
}

bool Terminal::key_waiting() {
    if (!open_) return false;
    // What has come that makes no key is dealt with here, so that the
    // screen is shown before the wait that follows it: keys typed ahead
    // and a character refused after them would leave it as it was before
    // them.
    for (;;) {
        if (!input_.key_waiting()) return false;
        if (input_.held().empty() && !input_.read_waiting_byte()) return false;
        KeyDecoder::Decoded d = decoder().decode(input_.held(), false, *charset_);
        if (d.kind == KeyDecoder::Decoded::Kind::Incomplete) {
            if (!input_.read_waiting_byte()) return true;  // the rest is on its way
            continue;
        }
        if (d.kind == KeyDecoder::Decoded::Kind::Key) return true;
        take_what_is_no_key(d);
    }
}

void Terminal::take_what_is_no_key(const KeyDecoder::Decoded& d) {
    switch (d.kind) {
        case KeyDecoder::Decoded::Kind::Reply:
            take_reply(input_.held().substr(0, d.used));
            break;
        case KeyDecoder::Decoded::Kind::Undecodable:
            refuse_bytes_of_this_read();  // bytes that make no character at all
            break;
        case KeyDecoder::Decoded::Kind::Refused:
            warning();  // a character outside the system's set
            nothing_taken_since_wait_ = false;
            tell_not_typed(d.refused);
            break;
        case KeyDecoder::Decoded::Kind::Key:
        case KeyDecoder::Decoded::Kind::Incomplete:
            break;
    }
    input_.take(d.used);
}

// The next key as the system knows it, or Resized once a resize is painted
// (what the keyboard shows may change with the size); characters outside
// the system's set are refused with the bell.
Key Terminal::next_key() {
    if (!open_) return Key::character(kCtrlC);
    for (;;) {
        if (signals::ending_signal() != 0) throw EndingSignal{};
        if (follow_job_control()) continue;
        if (signals::resized()) {
            read_size();
            // Lines that were below the grid may now be in the scroll region.
            for_next_frame_ += modes_->scroll_region(rows_);
            repaint();
            return Key::special(KeyCode::Resized);
        }
        if (input_.held().empty()) {
            // A wait ends the bytes that came in one read.
            if (!input_.read_or_wait()) {
                refused_in_this_read_ = false;
                nothing_taken_since_wait_ = true;
            }
            continue;
        }
        KeyDecoder::Decoded d = decoder().decode(input_.held(), input_.delay_passed(), *charset_);
        if (d.kind == KeyDecoder::Decoded::Kind::Incomplete) {
            input_.wait_for_rest();
            continue;
        }
        if (d.kind != KeyDecoder::Decoded::Kind::Key) {
            take_what_is_no_key(d);
            continue;
        }
        input_.take(d.used);
        Key key = d.key;
        if (modes_->is_suspend_key(key) && signals::suspend_from(in_))
            continue;  // stopped at the top of the loop, as for SIGTSTP from outside
        // While the notice stands in for the screen a key would act unseen:
        // only Ctrl+C gets through, to end the run as at any wait.
        if (too_small_ && key != Key::character(kCtrlC)) {
            refuse_bytes_of_this_read();
            continue;
        }
        // The first key typed after a refused character takes its notice
        // away (at the next paint); those that came with it, as in a paste,
        // leave it up.
        if (std::exchange(nothing_taken_since_wait_, false)) not_typed_.clear();
        return key;
    }
}

void Terminal::refuse_bytes_of_this_read() {
    if (!refused_in_this_read_) warning();
    refused_in_this_read_ = true;
}

}  // namespace tallybox
