#pragma once
// A fixture that starts the real program from the shell of a tmux pane and
// reads how it ended: the start-up screen, the exit status, the terminal
// given back.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace tallybox::e2e {

inline constexpr const char* kTitle = "* Tallybox-Quick Database *";
inline constexpr const char* kSelection = "ENTER SELECTION:";
inline constexpr const char* kExitMark = "tallybox-exit=";

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest(int columns = 80, int rows = 25)
        : tmux(::testing::UnitTest::GetInstance()->current_test_info()->name(), columns, rows) {}
    void SetUp() override { ASSERT_TRUE(tmux.started()) << "tmux could not start"; }

    // Starts the program from the shell, which reports its exit status;
    // the program runs under `env` with the arguments given, if any, in the
    // shell's folder or in the subfolder in (the shell stays outside).
    void start(const std::string& env_arguments = "", const std::string& in = "") {
        ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
        std::string program = shell_quoted(TALLYBOX_BINARY);
        if (!env_arguments.empty()) program = "env " + env_arguments + " " + program;
        if (!in.empty()) program = "(cd " + shell_quoted(in) + " && exec " + program + ")";
        tmux.type(program + "; echo " + kExitMark + "$?", true);
    }

    // Starts the program from the shell with the words given after its
    // name, as the shell reads them.
    void start_with_arguments(const std::string& shell_words) {
        ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
        tmux.type(shell_quoted(TALLYBOX_BINARY) + " " + shell_words + "; echo " + kExitMark + "$?", true);
    }

    void expect_start_up_screen() {
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return !lines.empty() && TmuxSession::line_index(lines, kSelection) >= 0 &&
                   lines[0].find(kTitle) != std::string::npos;
        })) << tmux.screen_text();
        std::vector<std::string> lines = tmux.screen();
        EXPECT_EQ(lines[0].find(kTitle), 14u) << "the title stands in column 15:\n" << tmux.screen_text();
        int prompt = TmuxSession::line_index(lines, kSelection);
        EXPECT_EQ(lines[prompt], kSelection) << "the prompt has its own line";
        EXPECT_EQ(tmux.cursor(), std::make_pair(17, prompt)) << "the cursor waits behind \"ENTER SELECTION: \"";
    }

    // Loads the data file of that name by the start-up menu's F2; returns
    // once its records are in.
    void load_at_start_up(const std::string& name) {
        tmux.press("F2");
        ASSERT_TRUE(tmux.wait_for_line("ENTER FILE NAME FOR INPUT:")) << tmux.screen_text();
        tmux.type(name, true);
        ASSERT_TRUE(tmux.wait_for_line("records used.")) << tmux.screen_text();
    }

    // SAVE under the name given, at the command prompt; returns once the
    // prompt that follows the SAVE shows.
    void save_as(const std::string& name) {
        tmux.type("SAVE", true);
        ASSERT_TRUE(tmux.wait_for_line("Enter FILENAME for FILE being SAVED")) << tmux.screen_text();
        tmux.type(name, true);
        const std::string asked = "Enter FILENAME for FILE being SAVED " + name;
        ASSERT_TRUE(tmux.wait_for([&asked](const std::vector<std::string>& lines) {
            int at = TmuxSession::line_index(lines, asked);
            return at >= 0 && TmuxSession::line_index(lines, "(COMMAND):") == at + 1;
        })) << tmux.screen_text();
    }

    // The line of the shell's report of the program's exit status, or -1
    // (the typed command line has the mark too, but not at its start).
    static int exit_line(const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, kExitMark);
    }

    // Waits for the program to end; the line of the shell's exit report.
    int wait_for_exit() {
        EXPECT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) { return exit_line(lines) >= 0; }))
            << tmux.screen_text();
        return exit_line(tmux.screen());
    }

    std::string exit_status() {
        std::vector<std::string> lines = tmux.screen();
        int at = exit_line(lines);
        return at < 0 ? "" : lines[at].substr(std::string(kExitMark).size());
    }

    // Sends SIGTERM to the program; the line of the shell's exit report.
    int terminate() {
        pid_t program = tmux.shell_child();
        EXPECT_GT(program, 0);
        if (program > 0) {
            EXPECT_EQ(::kill(program, SIGTERM), 0);
        }
        return wait_for_exit();
    }

    // The shell's prompt is back on a line below the given one.
    void expect_prompt_below(int line) {
        EXPECT_TRUE(tmux.wait_for([line](const std::vector<std::string>& lines) {
            for (int i = line + 1; i < static_cast<int>(lines.size()); ++i)
                if (lines[i].rfind(TmuxSession::kPrompt, 0) == 0) return true;
            return false;
        })) << tmux.screen_text();
    }

    // The terminal is back in its normal modes: lines are edited and echoed.
    void expect_terminal_restored() {
        tmux.type("clear; stty -a", true);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, "icanon") >= 0 && TmuxSession::line_index(lines, "echoe") >= 0;
        })) << tmux.screen_text();
        std::istringstream words(tmux.screen_text());
        std::vector<std::string> modes{std::istream_iterator<std::string>(words), {}};
        for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"}) {
            EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end()) << mode << "\n" << tmux.screen_text();
            EXPECT_EQ(std::find(modes.begin(), modes.end(), std::string("-") + mode), modes.end()) << mode;
        }
    }

    TmuxSession tmux;
};

// The fixture in a pane of 80 columns and as many lines as the parameter:
// 25, or the 24 most emulators open with.
class PaneLinesTest : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    PaneLinesTest() : ProgramTest(80, GetParam()) {}
};

// The pane's size, as the name of a test that runs at that size.
inline std::string pane_size(const ::testing::TestParamInfo<int>& info) { return "80x" + std::to_string(info.param); }

// The whole content of a file, or nothing when there is none.
inline std::optional<std::string> content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tallybox::e2e
