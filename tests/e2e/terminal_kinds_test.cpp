// The real program under the TERM values users have, fed the keys of the
// common kinds of terminal byte for byte, and its last screen after the
// end, with the alternate screen on, off and missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tmux_session.h"

namespace tallybox::e2e {
namespace {

constexpr const char* kSelection = "ENTER SELECTION:";
constexpr const char* kCommand = "(COMMAND):";
constexpr const char* kExitMark = "tallybox-exit=";

// What one kind of terminal sends for the keys a typed record is edited
// with; an empty sequence is a key that kind does not tell apart.
struct Sends {
    const char* kind;
    const char *f1, *f10, *left, *right, *up, *down, *home, *end, *insert, *del;
    const char *ctrl_home, *ctrl_end, *ctrl_left, *ctrl_right, *backspace;
};

const Sends kKinds[] = {
    {"xterm/VTE", "\033OP", "\033[21~", "\033[D", "\033[C", "\033[A", "\033[B", "\033[H", "\033[F", "\033[2~",
     "\033[3~", "\033[1;5H", "\033[1;5F", "\033[1;5D", "\033[1;5C", "\x7f"},
    {"xterm/VTE keypad on", "\033OP", "\033[21~", "\033OD", "\033OC", "\033OA", "\033OB", "\033OH", "\033OF",
     "\033[2~", "\033[3~", "\033[1;5H", "\033[1;5F", "\033[1;5D", "\033[1;5C", "\x08"},
    {"Linux console", "\033[[A", "\033[21~", "\033[D", "\033[C", "\033[A", "\033[B", "\033[1~", "\033[4~",
     "\033[2~", "\033[3~", "", "", "", "", "\x7f"},
    {"rxvt", "\033[11~", "\033[21~", "\033[D", "\033[C", "\033[A", "\033[B", "\033[7~", "\033[8~", "\033[2~",
     "\033[3~", "\033[7^", "\033[8^", "\033Od", "\033Oc", "\x7f"},
    {"st, keypad numeric", "\033OP", "\033[21~", "\033[D", "\033[C", "\033[A", "\033[B", "\033[H", "\033[4~",
     "\033[4h", "\033[P", "", "\033[J", "", "", "\x7f"},
    {"screen/tmux", "\033OP", "\033[21~", "\033OD", "\033OC", "\033OA", "\033OB", "\033[1~", "\033[4~",
     "\033[2~", "\033[3~", "\033[1;5H", "\033[1;5F", "\033[1;5D", "\033[1;5C", "\x7f"},
};

// What the edit of every record leaves: "WXYZ", Delete on the Y, "1"
// inserted, "2" at the end, the end from the "Z" on erased, the "1"
// deleted backwards, "Q", and a Tab to column 25 before "T".
constexpr const char* kEdited = "NAME      ,A: WXQ       T";

// Starts the program under TERM from the pane's shell, which reports the
// exit status after it.
bool start_under(const TmuxSession& tmux, const std::string& term) {
    if (!tmux.wait_for_line(TmuxSession::kPrompt)) return false;
    tmux.type("TERM=" + term + " " + shell_quoted(TALLYBOX_BINARY) + "; echo " + kExitMark + "$?", true);
    return true;
}

bool wait_for_exit(const TmuxSession& tmux) {
    return tmux.wait_for(
        [](const std::vector<std::string>& lines) { return TmuxSession::line_starting(lines, kExitMark) >= 0; });
}

class TerminalKindsTest : public ::testing::TestWithParam<const char*> {
protected:
    TerminalKindsTest() : tmux(std::string("kinds-") + GetParam()) {}
    void SetUp() override { ASSERT_TRUE(tmux.started()) << "tmux could not start"; }

    // The line the cursor is on.
    std::string cursor_line() const {
        std::vector<std::string> lines = tmux.screen();
        int at = tmux.cursor().second;
        return at >= 0 && at < static_cast<int>(lines.size()) ? lines[at] : "";
    }
    // Sends a key's bytes, if the kind has that key.
    void send(const char* bytes) const {
        if (*bytes != '\0') tmux.send_bytes(bytes);
    }

    // Types one record with the kind's editing keys. The keys the line
    // editor refuses are among them: taken for anything else they would
    // type their sequence's characters or erase the line.
    void edit_record(const Sends& k) {
        tmux.type("JUNK");
        ASSERT_TRUE(tmux.wait_for([this](const std::vector<std::string>&) {
            return cursor_line().ends_with("JUNK");
        })) << tmux.screen_text();
        tmux.send_bytes("\033");  // Escape alone, as a terminal sends it
        ASSERT_TRUE(tmux.wait_for([this](const std::vector<std::string>&) {
            return cursor_line().ends_with(",A:");
        })) << k.kind << ": Escape erases the line\n" << tmux.screen_text();
        tmux.type("WXYZ");
        send(k.left);
        send(k.left);
        send(k.del);
        send(k.insert);
        tmux.type("1");
        for (const char* refused : {k.up, k.down, k.home, k.ctrl_home, k.ctrl_left, k.ctrl_right}) send(refused);
        send(k.end);
        tmux.type("2");
        send(k.left);
        send(k.left);
        send(k.right);
        send(k.left);
        send(k.ctrl_end);
        if (*k.ctrl_end == '\0') {  // the same with Delete and End
            send(k.del);
            send(k.del);
            send(k.end);
        }
        send(k.backspace);
        tmux.type("Q\t");
        tmux.type("T", true);
    }

    TmuxSession tmux;
};

// The start-up menu, the end of the field list and of the addition by
// function keys, and every record edited with another kind's keys, all
// under one TERM; LIST shows what each record became.
TEST_P(TerminalKindsTest, EveryKindsKeysEditARecordAlike) {
    const std::string term = GetParam();
    ASSERT_TRUE(start_under(tmux, term)) << tmux.screen_text();
    ASSERT_TRUE(tmux.wait_for_line(kSelection)) << tmux.screen_text();
    const std::size_t kinds = std::size(kKinds);
    tmux.send_bytes(kKinds[0].f1);
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << term << ": F1 chooses 1\n" << tmux.screen_text();
    tmux.type("KEYS", true);
    tmux.type("NAME,A", true);
    tmux.send_bytes(kKinds[1].f10);
    ASSERT_TRUE(tmux.wait_for_line(kCommand)) << term << ": F10 ends the fields\n" << tmux.screen_text();
    tmux.type("ADD", true);
    for (std::size_t n = 0; n < kinds; ++n) {
        std::string header = "( " + std::to_string(n + 1) + " )";
        ASSERT_TRUE(tmux.wait_for_line(header)) << tmux.screen_text();
        edit_record(kKinds[n]);
    }
    ASSERT_TRUE(tmux.wait_for_line("( " + std::to_string(kinds + 1) + " )")) << tmux.screen_text();
    tmux.send_bytes(kKinds[2].f10);
    ASSERT_TRUE(tmux.wait_for_line(std::to_string(kinds) + "  RECORDS ADDED"))
        << term << ": F10 ends the addition\n" << tmux.screen_text();

    tmux.type("LIST", true);
    tmux.type("A", true);
    ASSERT_TRUE(tmux.wait_for_line("( " + std::to_string(kinds) + " )")) << tmux.screen_text();
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, kCommand) > TmuxSession::line_index(lines, "( 1 )");
    })) << tmux.screen_text();
    std::vector<std::string> lines = tmux.screen();
    for (std::size_t n = 0; n < kinds; ++n) {
        int header = TmuxSession::line_index(lines, "( " + std::to_string(n + 1) + " )");
        ASSERT_GE(header, 0) << tmux.screen_text();
        EXPECT_EQ(lines[header + 1], kEdited) << kKinds[n].kind << "'s keys under TERM=" << term;
    }
    tmux.type("END", true);
    EXPECT_TRUE(wait_for_exit(tmux)) << tmux.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalKindsTest,
                         ::testing::Values("xterm-256color", "xterm", "vt220", "vt100", "linux", "rxvt-unicode",
                                           "rxvt", "screen-256color", "tmux-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The program's last screen stays above the shell's prompt exactly once,
// whether the terminal shows the program on its alternate screen, is set
// not to, or has none.
class LastScreenTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(LastScreenTest, AppearsOnceInTheScrollBack) {
    auto [alternate_screen, term] = GetParam();
    TmuxSession tmux(std::string("last-") + alternate_screen + "-" + term);
    ASSERT_TRUE(tmux.started());
    tmux.tmux({"set-option", "-g", "alternate-screen", alternate_screen});
    ASSERT_TRUE(start_under(tmux, term)) << tmux.screen_text();
    ASSERT_TRUE(tmux.wait_for_line(kSelection)) << tmux.screen_text();
    tmux.type("0");
    ASSERT_TRUE(wait_for_exit(tmux)) << tmux.screen_text();
    std::string history = tmux.tmux({"capture-pane", "-p", "-S", "-", "-t", "main"}).out;
    auto count = [&history](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = history.find(text); at != std::string::npos; at = history.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("* Tallybox-Quick Database *"), 1u) << history;
    EXPECT_EQ(count("ENTER SELECTION:  0\nPROGRAM ENDED\n"), 1u) << history;
}

INSTANTIATE_TEST_SUITE_P(Terminals, LastScreenTest,
                         ::testing::Values(std::pair{"on", "tmux-256color"}, std::pair{"off", "tmux-256color"},
                                           std::pair{"on", "xterm-256color"}, std::pair{"off", "xterm-256color"},
                                           std::pair{"on", "vt100"}),
                         [](const auto& info) {
                             std::string name = std::string("alternate_screen_") + info.param.first + "_" +
                                                info.param.second;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tallybox::e2e
