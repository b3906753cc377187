#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "console/failure.h"

namespace tallybox {
namespace {

// How the terminal on the other side of a Pty treats the switch to the
// alternate screen ("ESC [ ? 1049 h" and "l"), which saves the cursor and
// puts it back where the screens really switch. Those that say nothing
// hold their answers back until the test gives them (held_answers).
enum class Screens { Switch, Stay, SayNothing, StayAndSayNothing };

// A pseudo terminal of a given size: the terminal side for the Terminal,
// the other side for typing and for collecting what the Terminal wrote.
// The other side answers the question for the cursor position as a
// terminal does, following the cursor moves it is sent.
class Pty {
public:
    Pty(int columns, int rows, Screens screens = Screens::Switch, int cursor_row = 10) : screens_(screens) {
        // The terminal takes UTF-8, as the locale the Terminal reads says.
        ::setenv("LC_ALL", "C.UTF-8", 1);
        cursor_ = saved_ = {cursor_row, 1};
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::abort();
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) std::abort();
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(slave_, TIOCSWINSZ, &size);
        // The reader is running before the constructor returns: a test
        // that forks then has no thread half-way through its start, which
        // can hold a lock of the sanitizers' allocator that the child then
        // waits for forever.
        std::promise<void> running;
        std::future<void> started = running.get_future();
        reader_ = std::thread([this, &running] {
            running.set_value();
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(master_, buffer, sizeof buffer)) > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                written_.append(buffer, static_cast<std::size_t>(n));
                follow(written_);
            }
        });
        started.wait();
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty() {
        finish();
        ::close(master_);
    }

    int terminal() const { return slave_; }
    // Waits until the terminal has answered the cursor position question n
    // times (a few seconds at most: a test that reaches the limit fails on
    // what it checks next).
    void wait_for_answers(int n) const {
        for (int i = 0; i < 500 && answers_ < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Waits until what was written contains text; whether it does.
    bool wait_for_output(std::string_view text) const {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (written_.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The answers held back by a terminal that says nothing, given now, in
    // order, as the terminal would have given them.
    std::string held_answers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }
    void type(std::string_view bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    }
    termios modes() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    // Everything written to the terminal; call once the Terminal is closed.
    const std::string& finish() {
        if (slave_ >= 0) {
            ::close(slave_);
            slave_ = -1;
            reader_.join();
        }
        return written_;
    }

private:
    // Acts on the control sequences written since last time; one cut off
    // at the end waits for its rest.
    void follow(const std::string& out) {
        while (followed_ < out.size()) {
            std::size_t start = out.find("\033[", followed_);
            if (start == std::string::npos) {
                followed_ = out.size();
                return;
            }
            std::size_t end = start + 2;
            while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
            if (end >= out.size()) {
                followed_ = start;
                return;
            }
            act(out.substr(start + 2, end - start - 2), out[end]);
            followed_ = end + 1;
        }
    }
    void act(const std::string& parameters, char final_byte) {
        bool switching = screens_ == Screens::Switch || screens_ == Screens::SayNothing;
        if (final_byte == 'H') {
            int row = 1, column = 1;
            std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
            cursor_ = {row, column};
        } else if (parameters == "?1049" && final_byte == 'h' && switching) {
            saved_ = cursor_;
        } else if (parameters == "?1049" && final_byte == 'l' && switching) {
            cursor_ = saved_;
        } else if (parameters == "6" && final_byte == 'n') {
            std::string answer = "\033[" + std::to_string(cursor_.first) + ";" + std::to_string(cursor_.second) + "R";
            if (screens_ == Screens::SayNothing || screens_ == Screens::StayAndSayNothing) {
                held_ += answer;
                return;
            }
            type(answer);
            ++answers_;
        }
    }

    Screens screens_;
    std::pair<int, int> cursor_, saved_;  // line and column, from 1
    std::size_t followed_ = 0;
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;  // over written_ and held_
    std::string written_;
    std::string held_;
    std::atomic<int> answers_ = 0;
};

constexpr const char* kTerm = "tmux-256color";

// Forks a child that runs body, which takes the terminal and calls ready()
// once it is set up; the child ends with the status body returns, or by
// SIGALRM where it hangs. The test goes on once the child is ready (or
// gone), and gets its pid.
template <class Body>
pid_t start_child(Body body) {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        ::close(ready[0]);
        ::alarm(5);
        ::_exit(body([fd = ready[1]] {
            if (::write(fd, "", 1) != 1) ::_exit(1);
        }));
    }
    ::close(ready[1]);
    char byte;
    ssize_t ignored = ::read(ready[0], &byte, 1);  // nothing read: the child is gone, and says why
    (void)ignored;
    ::close(ready[0]);
    return child;
}
constexpr std::string_view kLeaveAlternateScreen = "\033[?1049l";

TEST(Terminal, KeysAreDecodedThroughTheTerminalDescription) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    struct Case {
        const char* typed;
        Key key;
    };
    const Case cases[] = {
        {"\033OP", Key::function(1)},
        {"\033[15~", Key::function(5)},
        {"\033[21~", Key::function(10)},
        {"\033OA", Key::special(KeyCode::Up)},
        {"\033OB", Key::special(KeyCode::Down)},
        {"\033OD", Key::special(KeyCode::Left)},
        {"\033OC", Key::special(KeyCode::Right)},
        {"\033[1~", Key::special(KeyCode::Home)},
        {"\033[4~", Key::special(KeyCode::End)},
        {"\033[5~", Key::special(KeyCode::PageUp)},
        {"\033[6~", Key::special(KeyCode::PageDown)},
        {"\033[5;2~", Key::special(KeyCode::PageUp)},  // with Shift
        {"\033[6;2~", Key::special(KeyCode::PageDown)},
        {"\033[2~", Key::special(KeyCode::Insert)},
        {"\033[3~", Key::special(KeyCode::Delete)},
        {"\033[1;5H", Key::special(KeyCode::CtrlHome)},
        {"\033[1;5F", Key::special(KeyCode::CtrlEnd)},
        {"\033[1;5D", Key::special(KeyCode::CtrlLeft)},
        {"\033[1;5C", Key::special(KeyCode::CtrlRight)},
        {"\033[27;5;13~", Key::special(KeyCode::CtrlEnter)},
        {"\033[23~", Key::special(KeyCode::Other)},     // F11
        {"\033[1;2A", Key::special(KeyCode::Other)},    // Shift+Up
        {"\033Op", Key::character('0')},              // the keypad switched on
        {"\033Ox", Key::character('8')},
        {"\033[99;9~", Key::special(KeyCode::Other)},   // nothing the terminal describes
        {"\x7f", Key::character(kBackspace)},
        {"\x08", Key::character(kBackspace)},
        {"\r", Key::character(kEnter)},
        {"\n", Key::character(kEnter)},
        {"\t", Key::character(kTab)},
        {"\x03", Key::character(kCtrlC)},
        {"\x1a", Key::character(26)},
        {"a", Key::character('a')},
        {" ", Key::character(' ')},
    };
    for (const Case& c : cases) {
        pty.type(c.typed);
        pty.type("#");  // the key must end where the next one starts
        Key key = terminal.next_key();
        EXPECT_EQ(key.code, c.key.code) << "typed \\e" << (c.typed + (c.typed[0] == '\033'));
        EXPECT_EQ(key.ch, c.key.ch) << "typed " << c.typed;
        EXPECT_EQ(terminal.next_key(), Key::character('#')) << "after " << (c.typed + 1);
    }
    terminal.close();
}

// What each kind of terminal sends for the keys the system knows, as the
// terminals themselves send them (xterm's cursor keys in both its modes).
struct Sent {
    const char* terminal;
    const char* bytes;
    Key key;
};

constexpr Key special(KeyCode code) { return Key::special(code); }

const Sent kSentByTerminals[] = {
    {"xterm", "\033OP", Key::function(1)},          {"xterm", "\033OQ", Key::function(2)},
    {"xterm", "\033OR", Key::function(3)},          {"xterm", "\033OS", Key::function(4)},
    {"xterm", "\033[15~", Key::function(5)},        {"xterm", "\033[17~", Key::function(6)},
    {"xterm", "\033[18~", Key::function(7)},        {"xterm", "\033[19~", Key::function(8)},
    {"xterm", "\033[20~", Key::function(9)},        {"xterm", "\033[21~", Key::function(10)},
    {"xterm", "\033[A", special(KeyCode::Up)},      {"xterm", "\033OA", special(KeyCode::Up)},
    {"xterm", "\033[B", special(KeyCode::Down)},    {"xterm", "\033OB", special(KeyCode::Down)},
    {"xterm", "\033[C", special(KeyCode::Right)},   {"xterm", "\033OC", special(KeyCode::Right)},
    {"xterm", "\033[D", special(KeyCode::Left)},    {"xterm", "\033OD", special(KeyCode::Left)},
    {"xterm", "\033[H", special(KeyCode::Home)},    {"xterm", "\033OH", special(KeyCode::Home)},
    {"xterm", "\033[F", special(KeyCode::End)},     {"xterm", "\033OF", special(KeyCode::End)},
    {"xterm", "\033[2~", special(KeyCode::Insert)}, {"xterm", "\033[3~", special(KeyCode::Delete)},
    {"xterm", "\033[1;5H", special(KeyCode::CtrlHome)},  {"xterm", "\033[1;5F", special(KeyCode::CtrlEnd)},
    {"xterm", "\033[1;5D", special(KeyCode::CtrlLeft)},  {"xterm", "\033[1;5C", special(KeyCode::CtrlRight)},
    {"xterm", "\033OM", Key::character(kEnter)},
    {"xterm", "\033[5;2~", special(KeyCode::PageUp)},   {"xterm", "\033[6;2~", special(KeyCode::PageDown)},
    {"linux", "\033[[A", Key::function(1)},         {"linux", "\033[[B", Key::function(2)},
    {"linux", "\033[[C", Key::function(3)},         {"linux", "\033[[D", Key::function(4)},
    {"linux", "\033[[E", Key::function(5)},         {"linux", "\033[21~", Key::function(10)},
    {"linux", "\033[1~", special(KeyCode::Home)},   {"linux", "\033[4~", special(KeyCode::End)},
    {"linux", "\033[A", special(KeyCode::Up)},      {"linux", "\033[D", special(KeyCode::Left)},
    {"rxvt", "\033[11~", Key::function(1)},         {"rxvt", "\033[12~", Key::function(2)},
    {"rxvt", "\033[13~", Key::function(3)},         {"rxvt", "\033[14~", Key::function(4)},
    {"rxvt", "\033[7~", special(KeyCode::Home)},    {"rxvt", "\033[8~", special(KeyCode::End)},
    {"rxvt", "\033[7^", special(KeyCode::CtrlHome)},     {"rxvt", "\033[8^", special(KeyCode::CtrlEnd)},
    {"rxvt", "\033Od", special(KeyCode::CtrlLeft)},      {"rxvt", "\033Oc", special(KeyCode::CtrlRight)},
    {"xterm", "\033Oj", Key::character('*')},      {"xterm", "\033Ok", Key::character('+')},
    {"xterm", "\033Om", Key::character('-')},      {"xterm", "\033Oo", Key::character('/')},
    {"linux", "\x1a", Key::character(26)},          // Ctrl+Z, which its description names a key
    {"screen", "\033[1~", special(KeyCode::Home)},  {"screen", "\033[4~", special(KeyCode::End)},
    {"screen", "\033OP", Key::function(1)},         {"screen", "\033[1;5D", special(KeyCode::CtrlLeft)},
};

// Whatever TERM names, the keys of every common terminal come through: the
// description's own sequences and the others side by side.
TEST(Terminal, EveryCommonTerminalsKeysAreDecodedWhateverTermNames) {
    for (const char* term : {"xterm-256color", "vt220", "vt100", "linux", "rxvt-unicode", "rxvt", "screen-256color",
                             "tmux-256color"}) {
        Pty pty(80, 25);
        Terminal terminal(pty.terminal(), pty.terminal(), term);
        for (const Sent& sent : kSentByTerminals) {
            pty.type(sent.bytes);
            pty.type("#");
            Key key = terminal.next_key();
            std::string shown = std::string("\\e") + (sent.bytes + 1);
            EXPECT_EQ(key, sent.key) << sent.terminal << " " << shown << " under TERM=" << term;
            EXPECT_EQ(terminal.next_key(), Key::character('#')) << "after " << shown << " under TERM=" << term;
        }
        terminal.close();
    }
}

TEST(Terminal, LoneEscapeIsTheEscapeKey) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    pty.type("\033");
    EXPECT_EQ(terminal.next_key(), Key::character(kEscape));
    pty.type("[");
    EXPECT_EQ(terminal.next_key(), Key::character('['));
    // The delay that Escape waited out is over with it: the next Escape
    // waits again for the rest of its sequence.
    pty.type("\033OP");
    EXPECT_EQ(terminal.next_key(), Key::function(1));
}

// The keys are read one byte at a time, as they are needed: what was typed
// after the program's last key is the shell's.
TEST(Terminal, KeysTypedAfterTheLastOneAreLeftToTheShell) {
    Pty pty(80, 25);
    {
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        pty.type("0ls\r");
        EXPECT_EQ(terminal.next_key(), Key::character('0'));
    }
    termios raw = pty.modes();
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;  // what is there, without waiting
    ASSERT_EQ(::tcsetattr(pty.terminal(), TCSANOW, &raw), 0);
    char left[8];
    ssize_t got = ::read(pty.terminal(), left, sizeof left);
    EXPECT_EQ(std::string(left, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), "ls\r");
}

TEST(Terminal, TypedCharactersBecomeTheirBytesAndOthersAreRefusedWithTheBell) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    if (!terminal.utf8()) GTEST_SKIP() << "no UTF-8 locale on this machine";
    pty.type("\u00e9\u2591\u00df\u03b2");
    EXPECT_EQ(terminal.next_key(), Key::character(0x82));
    EXPECT_EQ(terminal.next_key(), Key::character(0xB0));
    EXPECT_EQ(terminal.next_key(), Key::character(0xE1));
    EXPECT_EQ(terminal.next_key(), Key::character(0xE1));
    terminal.show(ScreenGrid());  // what was written so far
    terminal.close();
    std::size_t before = pty.finish().size();

    Pty refused(80, 25);
    Terminal again(refused.terminal(), refused.terminal(), kTerm);
    refused.type("\u20ac\u4e2dz");
    EXPECT_EQ(again.next_key(), Key::character('z'));
    again.close();
    const std::string& out = refused.finish();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 2) << "one bell for each refused character";
    EXPECT_GT(before, 0u);
}

// Bytes that make no character are refused with the warning, and the keys
// typed after them still arrive: they are no lost terminal. Only a terminal
// that has really gone ends the run (as a hang-up, so that the work is
// written out).
TEST(Terminal, UndecodableBytesAreRefusedAndTheKeyboardGoesOn) {
    Pty pty(80, 25);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = start_child([&](auto ready) {
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        ready();
        char byte;
        if (::read(go[0], &byte, 1) != 1) return 1;
        if (!terminal.utf8()) return 4;
        Key key = terminal.next_key();
        terminal.close();
        return key == Key::character('z') ? 0 : 3;
    });
    ::close(go[0]);
    pty.type("\xff\xfe\xc3");  // waiting when the key wait begins
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::write(go[1], "", 1), 1);
    for (int burst = 0; burst < 5; ++burst) {  // each wakes the wait on its own
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.type("\xff");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pty.type("z");
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "no UTF-8 locale on this machine";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the key after the bytes arrives";
    const std::string& out = pty.finish();
    // One for each lot of bytes that reached the program on its own.
    long warnings = std::count(out.begin(), out.end(), '\a');
    EXPECT_GE(warnings, 1);
    EXPECT_LE(warnings, 6);
}

TEST(Terminal, ALostTerminalEndsTheRunAsAHangUp) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ::ioctl(slave, TIOCSWINSZ, &size);
    pid_t child = start_child([&](auto ready) {
        ::close(master);
        Terminal terminal(slave, slave, kTerm);
        ready();
        try {
            terminal.next_key();
        } catch (const EndingSignal&) {
            terminal.close();
            return 128 + terminal.ending_signal();
        }
        return 2;
    });
    ::close(slave);
    ::close(master);  // the terminal hangs up
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

TEST(Terminal, ModesAreRawWhileRunningAndRestoredAfter) {
    Pty pty(80, 25);
    termios before = pty.modes();
    ASSERT_TRUE(before.c_lflag & ICANON);
    {
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        termios raw = pty.modes();
        EXPECT_FALSE(raw.c_lflag & ISIG) << "Ctrl+C must come as a character";
        EXPECT_FALSE(raw.c_lflag & ICANON);
        EXPECT_FALSE(raw.c_lflag & ECHO);
        EXPECT_FALSE(raw.c_iflag & IXON) << "Ctrl+S and Ctrl+Q must come as characters";
    }  // closed by going out of scope
    termios after = pty.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(Terminal, NotATerminalOrAnUnknownTypeIsRefusedWithAReason) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    EXPECT_THROW(Terminal(pipe_fds[0], pipe_fds[1], kTerm), TerminalError);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    Pty pty(80, 25);
    try {
        Terminal terminal(pty.terminal(), pty.terminal(), "no-such-terminal-type");
        ADD_FAILURE() << "an unknown terminal type was taken";
    } catch (const TerminalError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-terminal-type"), std::string::npos) << e.what();
    }
    // A description that cannot place the cursor or clear would draw the
    // grid on one line.
    try {
        Terminal terminal(pty.terminal(), pty.terminal(), "dumb");
        ADD_FAILURE() << "TERM=dumb was taken";
    } catch (const TerminalError& e) {
        EXPECT_STREQ(e.what(), "terminal type \"dumb\" cannot place the cursor or clear the screen");
    }
    Terminal after(pty.terminal(), pty.terminal(), kTerm);  // nothing was left half taken
}

ScreenGrid last_screen() {
    ScreenGrid grid;
    grid.set(0, 0, 'A');
    grid.set(0, 1, 0xB0);
    grid.set(0, 2, 0x00);
    grid.set(0, 3, 'B');
    std::string ended = "PROGRAM ENDED";
    for (std::size_t i = 0; i < ended.size(); ++i) grid.set(2, static_cast<int>(i), static_cast<unsigned char>(ended[i]));
    return grid;
}

TEST(Terminal, LastScreenStaysReadableAfterTheAlternateScreenIsLeft) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    if (!terminal.utf8()) GTEST_SKIP() << "no UTF-8 locale on this machine";
    ScreenGrid grid = last_screen();
    terminal.close(&grid);
    const std::string& out = pty.finish();
    std::size_t left = out.rfind(kLeaveAlternateScreen);
    ASSERT_NE(left, std::string::npos);
    std::string after;  // the terminal turns each line end into CR LF
    for (char c : out.substr(left + kLeaveAlternateScreen.size()))
        if (c != '\r') after.push_back(c);
    EXPECT_NE(after.find("A\u2591 B\n\nPROGRAM ENDED\n"), std::string::npos) << after;
    EXPECT_EQ(after.substr(after.size() - 14), "PROGRAM ENDED\n") << "nothing after the last line";
}

TEST(Terminal, LastScreenIsWrittenDownToTheCursorLine) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    ScreenGrid grid = last_screen();
    grid.set_cursor(4, 0);  // as after a fatal error's message and its empty line
    terminal.close(&grid);
    std::string out;
    for (char c : pty.finish())
        if (c != '\r') out.push_back(c);
    EXPECT_EQ(out.substr(out.size() - 15), "PROGRAM ENDED\n\n") << "an empty line, then the prompt on line 5";
}

// A history page is painted without a cursor, in the same frame, and only
// the lines it changes go out; the live screen brings the cursor back.
TEST(Terminal, AHistoryPageHidesTheCursorAndSendsOnlyTheLinesItChanges) {
    Pty pty(80, 25);
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    auto grid_of = [](const std::string& first) {
        ScreenGrid grid;
        for (unsigned char ch : first) grid.put(ch);
        grid.new_line();
        for (unsigned char ch : std::string("SAME LINE")) grid.put(ch);
        return grid;
    };
    ScreenGrid live = grid_of("LLLL");
    ScreenGrid page = grid_of("PPPP");
    page.hide_cursor();
    terminal.show(live);
    terminal.show(page);
    terminal.show(live);
    terminal.close();
    const std::string& out = pty.finish();
    std::size_t shown_live = out.find("LLLL"), shown_page = out.find("PPPP");
    ASSERT_NE(shown_page, std::string::npos) << out;
    std::size_t hidden = out.find("\033[?25l", shown_live);
    EXPECT_LT(hidden, shown_page) << "the cursor goes before the page is drawn";
    EXPECT_NE(out.find("\033[?25h", shown_page), std::string::npos) << "and comes back with the live screen";
    EXPECT_NE(out.find("LLLL", shown_page), std::string::npos);
    std::size_t same = 0;
    for (std::size_t at = out.find("SAME LINE"); at != std::string::npos; at = out.find("SAME LINE", at + 1)) ++same;
    EXPECT_EQ(same, 1u) << "the unchanged line is sent once";
}

// The last screen appears once: written out again only where the terminal
// really showed the program on its alternate screen, wherever the shell's
// cursor stood; a terminal that does not answer is taken at its
// description's word. The answers are taken when the run ends, from what
// has come by then.
TEST(Terminal, LastScreenIsWrittenAgainOnlyWhereTheTerminalSwitchedScreens) {
    struct Case {
        const char* term;
        Screens screens;
        int cursor_row;
        bool written;
    } cases[] = {
        {kTerm, Screens::Switch, 10, true},      {kTerm, Screens::Switch, 1, true},
        {kTerm, Screens::Switch, 25, true},      {kTerm, Screens::Stay, 10, false},
        {kTerm, Screens::Stay, 1, false},        {kTerm, Screens::Stay, 2, false},
        {kTerm, Screens::Stay, 25, false},       {kTerm, Screens::SayNothing, 10, true},
        {"xterm-256color", Screens::Stay, 25, false}, {"screen", Screens::Stay, 25, false},
        {"vt100", Screens::Switch, 10, false},   {"linux", Screens::Switch, 10, false},
    };
    for (const Case& c : cases) {
        Pty pty(80, 25, c.screens, c.cursor_row);
        Terminal terminal(pty.terminal(), pty.terminal(), c.term);
        ScreenGrid grid = last_screen();
        terminal.show(grid);
        if (c.screens == Screens::Switch || c.screens == Screens::Stay) pty.wait_for_answers(3);
        terminal.close(&grid);
        const std::string& out = pty.finish();
        std::size_t shown = out.find("PROGRAM ENDED");
        std::size_t again = shown == std::string::npos ? shown : out.find("PROGRAM ENDED", shown + 1);
        EXPECT_NE(shown, std::string::npos);
        EXPECT_EQ(again != std::string::npos, c.written)
            << c.term << " " << static_cast<int>(c.screens) << " from line " << c.cursor_row;
    }
}

// A terminal too small for the screen shows a notice of what the program
// needs and what it has, in lines of its width, and drops the keys typed
// meanwhile with the warning (once for those that came together), but for
// Ctrl+C; one large enough shows the screen and takes every key.
TEST(Terminal, ATooSmallTerminalShowsWhatItNeedsAndHasAndTakesOnlyCtrlC) {
    struct Case {
        int columns, rows;
        std::vector<std::string> notice;  // its lines, or none for a screen shown
    };
    const Case cases[] = {
        {60, 20, {"Terminal too small: needs at least 80x24, has 60x20"}},
        {80, 23, {"Terminal too small: needs at least 80x24, has 80x23"}},
        {79, 25, {"Terminal too small: needs at least 80x24, has 79x25"}},
        {30, 10, {"Terminal too small:", "needs at least 80x24,", "has 30x10"}},
        {80, 24, {}},
        {132, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        Pty pty(c.columns, c.rows);
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        terminal.show(last_screen());
        pty.type("ab");
        const bool too_small = !c.notice.empty();
        EXPECT_EQ(terminal.next_key(), Key::character(too_small ? kCtrlC : 'a'));
        terminal.close();
        const std::string& out = pty.finish();
        std::size_t at = 0;
        for (std::size_t n = 0; n < c.notice.size(); ++n) {
            std::string line = "\033[" + std::to_string(n + 1) + ";1H" + c.notice[n];
            at = out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " in " << testing::PrintToString(out);
        }
        EXPECT_EQ(out.find("Terminal too small") != std::string::npos, too_small);
        EXPECT_EQ(out.find("PROGRAM ENDED") != std::string::npos, !too_small) << "the screen, only where it fits";
        EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), too_small ? 1 : 0) << "the warning for the keys dropped";
    }
}

// A terminal too small for the grid shows the notice in its place, once;
// the last screen never showed, so it is written out at the end, on a
// terminal that switches screens or not.
TEST(Terminal, LastScreenOfATooSmallTerminalIsWrittenOutAtTheEnd) {
    for (Screens screens : {Screens::Switch, Screens::Stay}) {
        Pty pty(70, 20, screens);
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        ScreenGrid grid = last_screen();
        terminal.show(grid);
        terminal.show(grid);
        pty.wait_for_answers(3);
        terminal.close(&grid);
        const std::string& out = pty.finish();
        std::size_t notice = out.find("Terminal too small");
        ASSERT_NE(notice, std::string::npos) << out;
        EXPECT_EQ(out.find("Terminal too small", notice + 1), std::string::npos) << "the notice is sent once";
        EXPECT_NE(out.find("PROGRAM ENDED\r\n", notice), std::string::npos) << static_cast<int>(screens);
    }
}

// What the user types while the terminal is asked comes through in order,
// and an answer that comes too late is not taken for a key.
TEST(Terminal, KeysTypedDuringTheQuestionAreKeptAndLateAnswersIgnored) {
    Pty pty(80, 25, Screens::SayNothing);
    pty.type("1\033OPx");
    Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
    EXPECT_EQ(terminal.next_key(), Key::character('1'));
    EXPECT_EQ(terminal.next_key(), Key::function(1));
    EXPECT_EQ(terminal.next_key(), Key::character('x'));
    pty.type("\033[12;1R#");
    EXPECT_EQ(terminal.next_key(), Key::character('#'));
}

// A terminal that answers nothing does not hold the first screen back: it
// is drawn while the answers are still held (a program that waited for
// them would take over half a second). Answers that come late, after the
// first key or between keys, are no keys, and they still decide at the end
// whether the last screen is written out again: here the terminal stays on
// one screen, so the last screen is written once.
TEST(Terminal, SilentTerminalGetsItsScreenAtOnceAndLateAnswersAreNoKeys) {
    for (Screens screens : {Screens::SayNothing, Screens::StayAndSayNothing}) {
        Pty pty(80, 25, screens);
        auto started = std::chrono::steady_clock::now();
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        ScreenGrid grid = last_screen();
        terminal.show(grid);
        ASSERT_TRUE(pty.wait_for_output("PROGRAM ENDED"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300))
            << "the screen came only after the program had waited for the terminal";
        const std::string answers = pty.held_answers();
        ASSERT_EQ(std::count(answers.begin(), answers.end(), 'R'), 3) << "three questions went out";
        pty.type("a");
        EXPECT_EQ(terminal.next_key(), Key::character('a'));
        std::size_t first = answers.find('R') + 1;
        pty.type(answers.substr(0, first) + "b");
        EXPECT_EQ(terminal.next_key(), Key::character('b'));
        pty.type("c" + answers.substr(first) + "d");
        EXPECT_EQ(terminal.next_key(), Key::character('c'));
        EXPECT_EQ(terminal.next_key(), Key::character('d'));
        terminal.close(&grid);
        const std::string& out = pty.finish();
        std::size_t shown = out.find("PROGRAM ENDED");
        bool again = out.find("PROGRAM ENDED", shown + 1) != std::string::npos;
        EXPECT_EQ(again, screens == Screens::SayNothing) << "the last screen once";
    }
}

// Replies the terminal gives to what the program sent (device attributes,
// to a description's cursor look; position reports, to the start-up
// question or any other) are no keys, at a prompt or between typed keys;
// nor is a description's key that has a report's bytes.
TEST(Terminal, TerminalRepliesAreNeverTakenForKeys) {
    for (const char* term : {"linux", "xterm-256color", kTerm}) {
        Pty pty(80, 25);
        Terminal terminal(pty.terminal(), pty.terminal(), term);
        pty.wait_for_answers(std::string_view(term) == "linux" ? 0 : 3);
        for (const char* reply : {"\033[?6c", "\033[?62;1;6;22c", "\033[12;1R", "\033[1;2R", "\033[?12;1R"}) {
            pty.type(reply);
            pty.type("x");
            EXPECT_EQ(terminal.next_key(), Key::character('x')) << "\\e" << (reply + 1) << " under TERM=" << term;
            pty.type(std::string("y") + reply + "z");
            EXPECT_EQ(terminal.next_key(), Key::character('y'));
            EXPECT_EQ(terminal.next_key(), Key::character('z')) << "\\e" << (reply + 1) << " under TERM=" << term;
        }
        terminal.close();
        const std::string& out = pty.finish();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 0) << "no reply is refused with the bell, TERM=" << term;
    }
}

// A signal from outside wakes the key wait at once and ends the run there,
// where the program can still write out its work; a second signal does not
// cut that short, and the terminal is given back afterwards.
TEST(Terminal, EndingSignalWakesTheKeyWaitAndEndsTheRunThere) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        Pty pty(80, 25);
        termios before = pty.modes();
        // A wait the signal cannot wake ends by SIGALRM.
        pid_t child = start_child([&](auto ready) {
            Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
            ready();
            try {
                terminal.next_key();
            } catch (const EndingSignal&) {
                ::kill(::getpid(), SIGTERM);
                terminal.close();
                return 128 + terminal.ending_signal();
            }
            return 2;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the wait
        ASSERT_EQ(::kill(child, sig), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " ended the process by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << "the first signal is the one reported";
        termios after = pty.modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag) << "signal " << sig;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << "signal " << sig;
        const std::string& out = pty.finish();
        EXPECT_NE(out.find(kLeaveAlternateScreen, out.find("\033[?1049h")), std::string::npos) << "signal " << sig;
    }
}

// SIGTSTP stops the program with the terminal given back: the shell's modes
// and its screen. SIGCONT takes the terminal again, repaints the screen and
// the key wait goes on.
TEST(Terminal, StopGivesTheTerminalBackAndContinueRepaintsIt) {
    Pty pty(80, 25);
    termios before = pty.modes();
    pid_t child = start_child([&](auto ready) {
        // A process group of its own in the test's session, so that the stop
        // is not discarded as it is in a group that nothing could continue.
        ::setpgid(0, 0);
        Terminal terminal(pty.terminal(), pty.terminal(), kTerm);
        ScreenGrid grid = last_screen();
        terminal.show(grid);
        ready();
        Key key = terminal.next_key();
        terminal.close();
        return key == Key::character('z') ? 0 : 3;
    });
    ASSERT_EQ(::kill(child, SIGTSTP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the program stops";
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_EQ(pty.modes().c_lflag, before.c_lflag) << "the shell's modes while stopped";
    EXPECT_EQ(pty.modes().c_iflag, before.c_iflag);

    ASSERT_EQ(::kill(child, SIGCONT), 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while ((pty.modes().c_lflag & ICANON) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(pty.modes().c_lflag & ICANON) << "the program's modes again";
    pty.type("z");
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the key typed after the stop arrives";

    const std::string& out = pty.finish();
    std::size_t painted = out.find("PROGRAM ENDED");
    std::size_t left = out.find(kLeaveAlternateScreen, painted);
    std::size_t entered = out.find("\033[?1049h", left);
    std::size_t repainted = out.find("PROGRAM ENDED", entered);
    ASSERT_NE(painted, std::string::npos);
    EXPECT_NE(left, std::string::npos) << "the shell's screen back for the stop";
    EXPECT_NE(entered, std::string::npos) << "the program's screen again after it";
    EXPECT_NE(repainted, std::string::npos) << "and the screen painted anew";
}

}  // namespace
}  // namespace tallybox
