#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "platform/cp437.h"
#include "platform/key_sequences.h"
#include "platform/screen_switching.h"
#include "platform/signals.h"
#include "platform/terminal_replies.h"
#include "platform/write_all.h"

// Last: its capability macros have ordinary names.
#include <term.h>

namespace tallybox {
namespace {

// Keys that curses reports with a key code of its own.
struct CodeKey {
    int code;
    Key key;
};

const CodeKey kCodeKeys[] = {
    {KEY_F(1), Key::function(1)},   {KEY_F(2), Key::function(2)},
    {KEY_F(3), Key::function(3)},   {KEY_F(4), Key::function(4)},
    {KEY_F(5), Key::function(5)},   {KEY_F(6), Key::function(6)},
    {KEY_F(7), Key::function(7)},   {KEY_F(8), Key::function(8)},
    {KEY_F(9), Key::function(9)},   {KEY_F(10), Key::function(10)},
    {KEY_UP, Key::special(KeyCode::Up)},         {KEY_DOWN, Key::special(KeyCode::Down)},
    {KEY_LEFT, Key::special(KeyCode::Left)},     {KEY_RIGHT, Key::special(KeyCode::Right)},
    {KEY_HOME, Key::special(KeyCode::Home)},     {KEY_END, Key::special(KeyCode::End)},
    {KEY_FIND, Key::special(KeyCode::Home)},     {KEY_SELECT, Key::special(KeyCode::End)},
    {KEY_A1, Key::special(KeyCode::Home)},       {KEY_C1, Key::special(KeyCode::End)},
    {KEY_PPAGE, Key::special(KeyCode::PageUp)},  {KEY_NPAGE, Key::special(KeyCode::PageDown)},
    {KEY_A3, Key::special(KeyCode::PageUp)},     {KEY_C3, Key::special(KeyCode::PageDown)},
    // Shift+PgUp and Shift+PgDn page as PgUp and PgDn do
    {KEY_SPREVIOUS, Key::special(KeyCode::PageUp)}, {KEY_SNEXT, Key::special(KeyCode::PageDown)},
    {KEY_IC, Key::special(KeyCode::Insert)},     {KEY_DC, Key::special(KeyCode::Delete)},
    {KEY_BACKSPACE, Key::character(kBackspace)}, {KEY_ENTER, Key::character(kEnter)},
};

// Keys that only the terminal's extended capabilities describe.
struct CapabilityKey {
    const char* capability;
    KeyCode code;
};

const CapabilityKey kCapabilityKeys[] = {
    {"kHOM5", KeyCode::CtrlHome},
    {"kEND5", KeyCode::CtrlEnd},
    {"kLFT5", KeyCode::CtrlLeft},
    {"kRIT5", KeyCode::CtrlRight},
};

// Typed characters that stand for one of the system's character keys.
struct CharacterKey {
    wint_t typed;
    unsigned char ch;
};

const CharacterKey kCharacterKeys[] = {
    {127, kBackspace}, {8, kBackspace}, {10, kEnter}, {13, kEnter},
};

// One terminal at a time: curses and the signals are the whole process's.
bool g_active = false;

// A terminfo string, or nothing when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(name);
    return s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0' ? nullptr : s;
}

// Appends a terminfo string without its padding ("$<5>"), which only
// matters to slow serial lines.
void append_unpadded(std::string& out, const char* s) {
    if (s == nullptr) return;
    for (; *s != '\0'; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* end = std::strchr(s, '>');
            if (end != nullptr) {
                s = end;
                continue;
            }
        }
        out.push_back(*s);
    }
}

// A key code above every code curses gives the description's extended
// keys. Curses numbers them from KEY_MAX + 1 on, leaving gaps where it
// bound no sequence (one the description gives twice, say), and no
// description has anywhere near 1024 of them; a code in a gap could come
// back as a description key too, so the system's own codes start above
// them all. Asking curses for the highest code bound instead took three
// quarters of the start-up: has_key walks every bound sequence for each
// code it is asked about.
constexpr int kFirstUnusedKeyCode = KEY_MAX + 1 + 1024;

// Sets LC_CTYPE from the environment and tells whether the terminal can be
// spoken to in UTF-8. Only LC_CTYPE: number formatting and the like keep
// the "C" locale the system relies on.
bool choose_character_set() {
    auto is_utf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    };
    if (std::setlocale(LC_CTYPE, "") != nullptr && is_utf8()) return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && is_utf8()) return true;
    // Plain 8-bit: whatever the environment names, or "C".
    if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
    return false;
}

// The curses screen behind the header's opaque pointer.
SCREEN* as_screen(void* s) { return static_cast<SCREEN*>(s); }

// Whether the terminal is too small for the whole grid.
bool too_small_now() { return LINES < ScreenGrid::kRows || COLS < ScreenGrid::kColumns; }

constexpr const char* kTooSmall = "Terminal too small: needs 80x25";

// The character that the terminal's own modes make its suspend key
// (Ctrl+Z unless the user chose another), or -1 when it has none. In the
// program's raw modes it arrives as a character.
int suspend_character(int in_fd) {
    termios modes{};
    if (::tcgetattr(in_fd, &modes) != 0 || modes.c_cc[VSUSP] == _POSIX_VDISABLE) return -1;
    return modes.c_cc[VSUSP];
}

// The question whether the terminal of the current description shows the
// program on a screen of its own; none where it describes no way back.
std::optional<std::string> switching_question() {
    const char* leave = capability("rmcup");
    if (leave == nullptr) return std::nullopt;
    std::string enter_bytes, leave_bytes;
    append_unpadded(enter_bytes, capability("smcup"));
    append_unpadded(leave_bytes, leave);
    return screen_switching_question(enter_bytes, leave_bytes);
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd, const char* term_type) {
    if (g_active) throw TerminalError("the terminal is already in use");
    if (!::isatty(in_fd) || !::isatty(out_fd)) throw TerminalError("standard input and output must be a terminal");
    const char* term = term_type != nullptr ? term_type : std::getenv("TERM");
    if (term == nullptr || *term == '\0') throw TerminalError("TERM is not set");
    // Looked up on its own first: a failing newterm keeps memory it made.
    int lookup = 0;
    if (setupterm(term, out_fd, &lookup) != OK)
        throw TerminalError(std::string("unknown terminal type \"") + term + "\"");
    // The grid is painted by placing the cursor and cleared as a whole; a
    // description without either would draw it all on one line.
    bool can_paint = capability("cup") != nullptr && capability("clear") != nullptr;
    del_curterm(cur_term);
    if (!can_paint)
        throw TerminalError(std::string("terminal type \"") + term + "\" cannot place the cursor or clear the screen");

    utf8_ = choose_character_set();
    suspend_key_ = suspend_character(in_fd);

    int in_copy = ::fcntl(in_fd, F_DUPFD_CLOEXEC, 3);
    int out_copy = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
    in_ = in_copy >= 0 ? ::fdopen(in_copy, "r") : nullptr;
    out_ = out_copy >= 0 ? ::fdopen(out_copy, "w") : nullptr;
    if (in_ == nullptr || out_ == nullptr) {
        if (in_ != nullptr)
            std::fclose(in_);
        else if (in_copy >= 0)
            ::close(in_copy);
        if (out_ != nullptr)
            std::fclose(out_);
        else if (out_copy >= 0)
            ::close(out_copy);
        throw TerminalError("cannot open the terminal");
    }
    // A terminal stream is line-buffered: the last screen written at the
    // end would go out in a write() a line.
    std::setvbuf(out_, nullptr, _IOFBF, BUFSIZ);

    // The window size comes from the terminal itself, not from LINES and
    // COLUMNS left in the environment by some earlier size.
    use_env(TRUE);
    use_tioctl(TRUE);
    // The program's own handlers before curses is set up: curses then
    // leaves SIGTSTP to them, where it would otherwise set it aside and
    // back around every refresh (two system calls a frame). Stopping is
    // done only in the key wait, never inside a refresh.
    if (!signals::watch()) {
        std::fclose(in_);
        std::fclose(out_);
        throw TerminalError("cannot watch for signals");
    }
    SCREEN* screen = newterm(term, out_, in_);
    if (screen == nullptr) {
        signals::unwatch();
        std::fclose(in_);
        std::fclose(out_);
        throw TerminalError(std::string("unknown terminal type \"") + term + "\"");
    }
    screen_ = screen;
    g_active = true;
    set_term(screen);
    frames_ = std::make_unique<FrameCapture>(::fileno(out_));

    raw();  // Ctrl+C, Ctrl+S, Ctrl+Z arrive as characters
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    wtimeout(stdscr, 0);  // the key wait itself watches for signals too
    // A frame is painted whole even while keys wait; curses would otherwise
    // look for them with a system call at every refresh, and stop short.
    typeahead(-1);
    // Until its screen has once been left and resumed, curses takes itself
    // for a program that only moves the cursor and sends its buffer after
    // every cursor movement, a write() a line. Left and resumed at once,
    // with what that sends kept for the first frame, it sends what it
    // writes later (the modes at a stop, the cursor's look) in one piece;
    // the modes it gives the terminal meanwhile end as the program's. Its
    // window is refreshed, blank, so that no key wait refreshes it again.
    frames_->before_next_frame([] {
        endwin();
        wrefresh(stdscr);
        keypad(stdscr, TRUE);  // sent again here, not on its own at the first key wait
        curs_set(1);
    });
    // Asked with the first screen, in the same write; the answers are
    // taken from the input as they come.
    if (std::optional<std::string> question = switching_question()) {
        asked_ = true;
        frames_->before_next_frame([&] {
            std::fflush(out_);
            write_all(::fileno(out_), *question);
        });
    }

    for (int b = 0; b < 256; ++b) {
        wchar_t shown = L'?';
        char32_t g = cp437::glyph(static_cast<unsigned char>(b));
        if (g >= 0x20 && g < 0x7F)
            shown = static_cast<wchar_t>(g);
        else if (utf8_ && ::wcwidth(static_cast<wchar_t>(g)) == 1)
            shown = static_cast<wchar_t>(g);
        shown_[b] = shown;
    }
    std::array<std::string, 256> glyphs;
    for (int b = 0; b < 256; ++b) {
        if (utf8_)
            cp437::append_utf8(glyphs[b], static_cast<char32_t>(shown_[b]));
        else
            glyphs[b].push_back(static_cast<char>(shown_[b]));
    }
    PaintStrings strings;
    append_unpadded(strings.cup, capability("cup"));
    append_unpadded(strings.clear, capability("clear"));
    append_unpadded(strings.el, capability("el"));
    append_unpadded(strings.ed, capability("ed"));
    append_unpadded(strings.dl, capability("dl"));
    append_unpadded(strings.cr, capability("cr"));
    append_unpadded(strings.cud1, capability("cud1"));
    painter_.emplace(std::move(strings), glyphs);
    painter_->set_last_cell_scrolls(last_cell_scrolls());

    for (const CodeKey& k : kCodeKeys) keys_.emplace(k.code, k.key);
    // A sequence the description binds to a key the system knows, or one
    // that would clash with a longer or shorter one it binds, keeps the
    // description's meaning. One it binds to a key the system has no use
    // for takes the meaning given here: rxvt's Ctrl+Shift+Left is what
    // xterm sends for Left.
    int private_code = kFirstUnusedKeyCode;
    auto understand = [&](const char* sequence, Key key) {
        int code = key_defined(sequence);
        if (code == 0 && define_key(sequence, private_code) == OK) code = private_code++;
        if (code > 0) keys_.emplace(code, key);
    };
    for (const CapabilityKey& k : kCapabilityKeys)
        if (const char* sequence = capability(k.capability)) understand(sequence, Key::special(k.code));
    for (const KeySequence& k : common_key_sequences()) understand(k.bytes, k.key);

    too_small_ = too_small_now();
}

Terminal::~Terminal() { close(); }

std::optional<std::string> Terminal::size_problem() const {
    if (screen_ == nullptr || !too_small_now()) return std::nullopt;
    return "the terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) + "; it needs at least 80x25";
}

void Terminal::close(const ScreenGrid* last_screen) {
    if (screen_ == nullptr) return;
    take_waiting_replies();
    // A terminal that has not answered is taken at its description's word.
    bool alternate_screen = asked_ && answers_.verdict() != ScreenSwitching::Stays;
    endwin();
    signals::unwatch();
    delscreen(as_screen(screen_));
    screen_ = nullptr;
    frames_.reset();
    g_active = false;

    // The normal screen is back and the program's last screen is gone with
    // the alternate one: write its lines out where the shell continues.
    // Written down to the line the cursor left off on, so that the shell's
    // prompt stands where the program's next output would have (after a
    // fatal error's empty line, say).
    if (last_screen != nullptr && alternate_screen) {
        int cursor_line = last_screen->cursor_row() + 1;
        int last = shown_text(*last_screen, cursor_line).empty() ? cursor_line - 1 : cursor_line;
        for (int n = cursor_line + 1; n <= ScreenGrid::kRows; ++n)
            if (!shown_text(*last_screen, n).empty()) last = n;
        std::string text;
        for (int n = 1; n <= last; ++n) text += shown_text(*last_screen, n) + "\n";
        std::fwrite(text.data(), 1, text.size(), out_);
    }
    std::fflush(out_);
    std::fclose(out_);
    std::fclose(in_);
    out_ = in_ = nullptr;
}

std::string Terminal::shown_text(const ScreenGrid& grid, int line) const {
    std::string text;
    int end = ScreenGrid::kColumns;
    while (end > 0 && shown_[grid.at(line - 1, end - 1)] == L' ') --end;
    for (int col = 0; col < end; ++col) {
        wchar_t shown = shown_[grid.at(line - 1, col)];
        if (utf8_)
            cp437::append_utf8(text, static_cast<char32_t>(shown));
        else
            text.push_back(static_cast<char>(shown));
    }
    return text;
}

void Terminal::show(const ScreenGrid& grid) {
    last_.copy_screen(grid);  // the cells only: the history stays with the console's grid
    has_grid_ = true;
    if (screen_ == nullptr) return;
    if (too_small_)
        paint_too_small();
    else
        paint();
}

void Terminal::paint() {
    if (last_.cursor_shown() != cursor_shown_) {
        cursor_shown_ = last_.cursor_shown();
        frames_->before_next_frame([shown = cursor_shown_] { curs_set(shown ? 1 : 0); });
    }
    frame_.clear();
    painter_->paint(last_, frame_);
    frames_->send(frame_);
}

void Terminal::paint_too_small() {
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, kTooSmall, COLS);
    wmove(stdscr, 0, 0);
    refresh();
    painter_->forget();
}

void Terminal::refresh() {
    frames_->frame([] { wrefresh(stdscr); });
}

bool Terminal::last_cell_scrolls() const {
    return LINES == ScreenGrid::kRows && COLS == ScreenGrid::kColumns && tigetflag("am") > 0 && tigetflag("xenl") <= 0;
}

void Terminal::resized() {
    too_small_ = too_small_now();
    if (too_small_) {
        paint_too_small();
        return;
    }
    // Cleared by curses, whose picture is then as blank as the screen, and
    // painted whole in the same write.
    wclear(stdscr);
    frames_->before_next_frame([] { wrefresh(stdscr); });
    painter_->cleared();
    painter_->set_last_cell_scrolls(last_cell_scrolls());
    if (has_grid_)
        paint();
    else
        frames_->send({});
}

bool Terminal::follow_job_control() {
    switch (signals::job_control()) {
        case signals::JobControl::None:
            return false;
        case signals::JobControl::Stop:
            // The terminal goes back in the modes and on the screen the
            // shell had, with the cursor on its last line.
            endwin();
            signals::stop_program();
            continued();
            return true;
        case signals::JobControl::Repaint:
            continued();
            return true;
    }
    return false;
}

void Terminal::continued() {
    // Whatever modes the shell left, and the keypad's mode with them; after
    // endwin() the next refresh also takes the program's screen again.
    reset_prog_mode();
    // A resize while stopped was told to the shell, which had the terminal.
    winsize size{};
    if (::ioctl(::fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS))
        resize_term(size.ws_row, size.ws_col);
    // What the terminal shows is unknown: the shell wrote on it.
    clearok(curscr, TRUE);
    resized();
}

// The terminal's bell (or its flash, if it has no bell).
void Terminal::beep() {
    if (screen_ != nullptr) ::beep();
}

// A terminal cannot play the two tones; the bell says the same.
void Terminal::warning() { beep(); }

Terminal::Skipped Terminal::skip_unknown_sequence() {
    // Curses hands back Escape with the rest of a sequence it does not know
    // already waiting; a lone Escape has nothing behind it yet.
    wint_t next;
    int got = wget_wch(stdscr, &next);
    bool sequence = got == OK && (next == '[' || next == 'O');
    if (got == OK && !sequence) unget_wch(static_cast<wchar_t>(next));
    if (got == KEY_CODE_YES) ungetch(static_cast<int>(next));
    if (!sequence) return Skipped::Nothing;
    // Parameters and intermediates up to the final byte of the sequence.
    std::string bytes = {'\033', static_cast<char>(next)};
    bool csi = next == '[';
    for (int i = 0; i < 32; ++i) {
        if (wget_wch(stdscr, &next) != OK) break;
        bytes.push_back(static_cast<char>(next));
        if (!csi || (next >= 0x40 && next <= 0x7E)) break;
    }
    return took_reply(bytes) ? Skipped::Reply : Skipped::UnknownKey;
}

bool Terminal::took_reply(std::string_view sequence) {
    if (!is_terminal_reply(sequence)) return false;
    if (std::optional<CursorPosition> position = cursor_position_report(sequence)) answers_.take(*position);
    return true;
}

bool Terminal::reply_key_code(int code) {
    if (keys_.contains(code)) return false;
    char* bound = keybound(code, 0);
    if (bound == nullptr) return false;
    bool reply = took_reply(bound);
    std::free(bound);
    return reply;
}

void Terminal::take_waiting_replies() {
    // Only what has come by now: the end of the run never waits for the
    // terminal. Keys typed after the last one are the shell's, unread,
    // unless the answers are still to come behind them.
    while (asked_ && answers_.awaited()) {
        wint_t wch = 0;
        int got = wget_wch(stdscr, &wch);
        if (got == ERR) return;
        if (got == OK && wch == kEscape)
            skip_unknown_sequence();
        else if (got == KEY_CODE_YES)
            reply_key_code(static_cast<int>(wch));
    }
}

void Terminal::input_lost() {
    signals::record_hang_up();
    throw EndingSignal{};
}

int Terminal::ending_signal() const { return signals::ending_signal(); }

int Terminal::wait_for_input() {
    int in_fd = ::fileno(in_);
    pollfd watched[] = {{in_fd, POLLIN, 0}, {signals::wake_descriptor(), POLLIN, 0}};
    if (::poll(watched, std::size(watched), -1) < 0) {
        if (errno != EINTR) input_lost();
        return -1;  // a signal came: a resize, say
    }
    if (watched[1].revents != 0) signals::woken();
    // Readable with nothing to read is the end of input.
    short keyboard = watched[0].revents;
    if ((keyboard & (POLLHUP | POLLERR | POLLNVAL)) != 0) input_lost();
    if ((keyboard & POLLIN) == 0) return -1;
    int waiting = 0;
    if (::ioctl(in_fd, FIONREAD, &waiting) != 0) return -1;
    if (waiting == 0) input_lost();
    return waiting;
}

bool Terminal::key_waiting() {
    known_waiting_ = -1;
    int waiting = 0;
    if (screen_ == nullptr || ::ioctl(::fileno(in_), FIONREAD, &waiting) != 0 || waiting <= 0) return false;
    known_waiting_ = waiting;
    return true;
}

// The next key as the system knows it; resizes are handled on the way, and
// characters outside the system's set are refused with the bell.
Key Terminal::next_key() {
    if (screen_ == nullptr) return Key::character(kCtrlC);
    // The bytes waiting as the key wait found them on waking, or as the
    // last look found them: not asked again of the terminal right after.
    int known = std::exchange(known_waiting_, -1);
    for (;;) {
        if (signals::ending_signal() != 0) throw EndingSignal{};
        if (follow_job_control()) {
            known = -1;
            continue;
        }
        int pending = known > 0 ? known : 0;
        if (known <= 0) ::ioctl(::fileno(in_), FIONREAD, &pending);
        known = -1;
        wint_t wch = 0;
        int got;
        if (utf8_) {
            got = wget_wch(stdscr, &wch);
        } else {
            int c = wgetch(stdscr);
            got = c == ERR ? ERR : c >= KEY_MIN ? KEY_CODE_YES : OK;
            wch = static_cast<wint_t>(c);
        }
        if (got == ERR) {
            // Bytes that came and made no key were no character at all
            // (or part of one): curses has dropped them, and they are
            // refused like a character outside the system's set.
            if (pending > 0)
                warning();
            else
                known = wait_for_input();  // nothing has come yet
            continue;
        }

        if (got == KEY_CODE_YES && wch == KEY_RESIZE) {
            resized();
            continue;
        }
        Key key = Key::special(KeyCode::Other);
        if (got == KEY_CODE_YES) {
            auto it = keys_.find(static_cast<int>(wch));
            if (it != keys_.end()) key = it->second;
            else if (reply_key_code(static_cast<int>(wch))) continue;
        } else if (wch == kEscape) {
            Skipped skipped = skip_unknown_sequence();
            if (skipped == Skipped::Reply) continue;
            if (skipped == Skipped::Nothing) key = Key::character(kEscape);
        } else if (suspend_key_ >= 0 && static_cast<int>(wch) == suspend_key_ && signals::suspend_from(::fileno(in_))) {
            continue;  // stopped at the top of the loop, as for SIGTSTP from outside
        } else {
            std::optional<unsigned char> byte;
            for (const CharacterKey& k : kCharacterKeys)
                if (k.typed == wch) byte = k.ch;
            if (!byte) byte = utf8_ ? cp437::from_unicode(static_cast<char32_t>(wch))
                                    : std::optional<unsigned char>(static_cast<unsigned char>(wch));
            if (!byte) {
                warning();  // not a character of the system's set
                continue;
            }
            key = Key::character(*byte);
        }
        // While the grid cannot be seen, only Ctrl+C gets through.
        if (too_small_ && key != Key::character(kCtrlC)) {
            beep();
            continue;
        }
        return key;
    }
}

}  // namespace tallybox
