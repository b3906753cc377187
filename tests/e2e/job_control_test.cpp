// Job control: the program stopped from the keyboard (Ctrl+Z) or by a
// signal from outside gives the shell its terminal back; continued with fg,
// it takes the terminal again and repaints the screen as it was, at the
// terminal's size now, and the typed line goes on.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

constexpr const char* kTitlePrompt = "Enter TITLE OF FILE?";

class JobControlTest : public ProgramTest {
protected:
    // Starts the program as the shell's only job, half-way through typing
    // the file title, and notes the screen and the cursor there. Nothing
    // follows it on the command line: a shell goes on to the next command
    // of a list as soon as the job stops.
    void start_typing_the_title() {
        ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
        tmux.type(shell_quoted(TALLYBOX_BINARY), true);
        expect_start_up_screen();
        tmux.type("1");
        ASSERT_TRUE(tmux.wait_for_line(kTitlePrompt)) << tmux.screen_text();
        tmux.type("MY FRI");
        ASSERT_TRUE(tmux.wait_for_line(std::string(kTitlePrompt) + " MY FRI")) << tmux.screen_text();
        before = tmux.screen();
        cursor = tmux.cursor();
    }

    // The shell reports the stopped job and prompts on the normal screen,
    // where the program's screen is not.
    void expect_shell_has_the_terminal() {
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            int stopped = TmuxSession::line_index(lines, "Stopped");
            return stopped >= 0 && TmuxSession::line_starting(lines, TmuxSession::kPrompt) > stopped;
        })) << tmux.screen_text();
        EXPECT_EQ(TmuxSession::line_index(tmux.screen(), kTitlePrompt), -1) << tmux.screen_text();
    }

    // The screen exactly as it was before the stop, cursor and all; the
    // lines of a larger terminal below it are empty.
    void expect_repainted() {
        bool same = tmux.wait_for([this](std::vector<std::string> lines) {
            for (std::size_t n = before.size(); n < lines.size(); ++n)
                if (!lines[n].empty()) return false;
            lines.resize(before.size());
            return lines == before;
        });
        EXPECT_TRUE(same) << "before:\n" << text_of(before) << "after:\n" << tmux.screen_text();
        EXPECT_EQ(tmux.cursor(), cursor);
    }

    // Typing goes on in the same line; Ctrl+C still breaks off.
    void finish_the_title_and_break_off() {
        tmux.type("ENDS");
        ASSERT_TRUE(tmux.wait_for_line(std::string(kTitlePrompt) + " MY FRIENDS")) << tmux.screen_text();
        EXPECT_EQ(tmux.cursor().first, cursor.first + 4);
        tmux.press("C-c");
        ASSERT_TRUE(tmux.wait_for_line("*Break*")) << tmux.screen_text();
        expect_prompt_below(TmuxSession::line_index(tmux.screen(), "*Break*"));
    }

    pid_t program() {
        pid_t pid = tmux.shell_child();
        EXPECT_GT(pid, 0);
        return pid;
    }

    static std::string text_of(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    std::vector<std::string> before;
    std::pair<int, int> cursor;
};

TEST_F(JobControlTest, CtrlZGivesTheShellItsTerminalAndFgRepaintsTheScreen) {
    start_typing_the_title();
    tmux.press("C-z");
    expect_shell_has_the_terminal();
    expect_terminal_restored();
    tmux.type("fg", true);
    expect_repainted();
    finish_the_title_and_break_off();
}

TEST_F(JobControlTest, AResizeWhileStoppedRepaintsAtTheNewSize) {
    start_typing_the_title();
    tmux.press("C-z");
    expect_shell_has_the_terminal();
    tmux.tmux({"resize-window", "-t", "main", "-x", "100", "-y", "30"});
    tmux.type("fg", true);
    expect_repainted();

    tmux.press("C-z");
    expect_shell_has_the_terminal();
    tmux.tmux({"resize-window", "-t", "main", "-x", "70", "-y", "20"});
    tmux.type("fg", true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return !lines.empty() && lines[0] == "Terminal too small: needs at least 80x24, has 70x20";
    })) << tmux.screen_text();
    tmux.tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"});
    expect_repainted();
    finish_the_title_and_break_off();
}

TEST_F(JobControlTest, SignalsFromOutsideStopAndContinueTheProgram) {
    start_typing_the_title();
    // SIGTSTP is caught: the terminal is given back before the stop.
    ASSERT_EQ(::kill(program(), SIGTSTP), 0);
    expect_shell_has_the_terminal();
    tmux.type("fg", true);
    expect_repainted();

    // SIGSTOP cannot be caught: the program stops with the terminal in its
    // own modes (where Enter is no line end to the shell) and the shell
    // writes on its screen; SIGCONT repaints it.
    ASSERT_EQ(::kill(program(), SIGSTOP), 0);
    ASSERT_TRUE(tmux.wait_for_line("Stopped")) << tmux.screen_text();
    tmux.type("fg");
    tmux.press("C-j");
    expect_repainted();

    // SIGCONT on its own, with nothing stopped, only repaints.
    ASSERT_EQ(::kill(program(), SIGCONT), 0);
    expect_repainted();
    finish_the_title_and_break_off();
}

}  // namespace
}  // namespace tallybox::e2e
