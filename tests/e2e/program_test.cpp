// The real program in a real terminal: start-up screen, program end, Ctrl+C,
// signals from outside and the rescue file of unsaved work, a terminal of
// the wrong size, and the terminal given back in every case.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

TEST_F(ProgramTest, ChoiceZeroEndsTheProgramAndLeavesItsLastScreenAboveThePrompt) {
    start();
    expect_start_up_screen();
    tmux.type("0");
    int reported = wait_for_exit();
    std::vector<std::string> lines = tmux.screen();
    int ended = TmuxSession::line_index(lines, "PROGRAM ENDED");
    int chosen = TmuxSession::line_index(lines, "ENTER SELECTION:  0");
    ASSERT_GE(ended, 0) << "the last screen stays readable:\n" << tmux.screen_text();
    EXPECT_EQ(lines[ended], "PROGRAM ENDED");
    EXPECT_EQ(chosen, ended - 1) << tmux.screen_text();
    EXPECT_GT(reported, ended);
    EXPECT_EQ(exit_status(), "0");
    expect_prompt_below(reported);
    EXPECT_FALSE(std::filesystem::exists(tmux.printer_file())) << "nothing was printed, so the printer stays untouched";
    expect_terminal_restored();
}

TEST_F(ProgramTest, FunctionKeyChoosesAndCtrlCBreaksOff) {
    start();
    expect_start_up_screen();
    tmux.press("F1");
    // The echo " 1 " reaches the terminal only if the program shows the grid
    // before it moves on to the next screen; the next screen will do.
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "ENTER SELECTION:  1") >= 0 ||
               TmuxSession::line_index(lines, "Enter TITLE OF FILE?") >= 0 ||
               exit_line(lines) >= 0;
    })) << tmux.screen_text();
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "Enter TITLE OF FILE?") >= 0 || exit_line(lines) >= 0;
    })) << tmux.screen_text();
    if (exit_line(tmux.screen()) < 0) {
        EXPECT_EQ(tmux.cursor().first, 21) << "the cursor waits behind the title prompt";
        tmux.press("C-c");
        int reported = wait_for_exit();
        std::vector<std::string> lines = tmux.screen();
        int broken = TmuxSession::line_index(lines, "*Break*");
        ASSERT_GE(broken, 0) << tmux.screen_text();
        EXPECT_LT(broken, reported);
        EXPECT_EQ(exit_status(), "130");
        expect_prompt_below(reported);
    }
    expect_terminal_restored();
}

TEST_F(ProgramTest, TerminationFromOutsideGivesTheTerminalBack) {
    start();
    expect_start_up_screen();
    int reported = terminate();
    EXPECT_EQ(exit_status(), "143");
    expect_prompt_below(reported);
    std::vector<std::string> lines = tmux.screen();
    int title = TmuxSession::line_index(lines, kTitle);
    EXPECT_GE(title, 0) << "the last screen stays readable:\n" << tmux.screen_text();
    EXPECT_LT(title, reported);
    EXPECT_EQ(TmuxSession::line_index(lines, "UNSAVED"), -1) << tmux.screen_text();
    EXPECT_FALSE(std::filesystem::exists(tmux.folder() + "/RESCUE.TBX")) << "nothing was unsaved";
    expect_terminal_restored();
}

// The data file of the one record that one_record_added() types.
const std::string kRescued =
    "RESCUE.TBX,MY FRIENDS\r\n"
    " 1  2  10 \r\n"
    "\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n"
    "\x1a";

class RescueTest : public ProgramTest {
protected:
    // A new file with one record that no SAVE has written, at the command prompt.
    void one_record_added() {
        start();
        expect_start_up_screen();
        tmux.type("1");
        ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
        tmux.type("MY FRIENDS", true);
        tmux.type("NAME,A", true);
        tmux.type("AGE,N", true);
        tmux.press("F10");
        ASSERT_TRUE(tmux.wait_for_line("(COMMAND):")) << tmux.screen_text();
        tmux.type("ADD", true);
        ASSERT_TRUE(tmux.wait_for_line("NAME      ,A:")) << tmux.screen_text();
        tmux.type("SMITH", true);
        tmux.type("42", true);
        tmux.press("F10");
        ASSERT_TRUE(tmux.wait_for_line("RECORDS ADDED")) << tmux.screen_text();
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, "(COMMAND):") > TmuxSession::line_index(lines, "RECORDS ADDED");
        })) << tmux.screen_text();
    }
    std::string rescue_path(const std::string& name = "RESCUE.TBX") const { return tmux.folder() + "/" + name; }
};

TEST_F(RescueTest, TerminationWritesTheUnsavedRecordsToARescueFile) {
    one_record_added();
    int reported = terminate();
    EXPECT_EQ(exit_status(), "143");
    std::vector<std::string> lines = tmux.screen();
    int note = TmuxSession::line_index(lines, "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    ASSERT_GE(note, 0) << tmux.screen_text();
    EXPECT_EQ(lines[note], "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    EXPECT_LT(note, reported);
    EXPECT_EQ(content_of(rescue_path()), kRescued);
    expect_terminal_restored();
}

TEST_F(RescueTest, ASecondRescueFileStandsBesideTheFirst) {
    { std::ofstream(rescue_path()) << "an earlier rescue"; }
    one_record_added();
    tmux.press("C-c");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "130");
    EXPECT_GE(TmuxSession::line_index(tmux.screen(), "UNSAVED RECORDS WRITTEN TO RESCUE1.TBX"), 0) << tmux.screen_text();
    EXPECT_EQ(content_of(rescue_path()), "an earlier rescue");
    std::string second = kRescued;
    second.replace(0, 10, "RESCUE1.TBX");
    EXPECT_EQ(content_of(rescue_path("RESCUE1.TBX")), second);
}

// A printer that cannot be reached is a fatal error: it says so, the
// unsaved record goes to the rescue file and the terminal comes back.
TEST_F(RescueTest, AFailingPrinterEndsTheRunWithItsMessageAndLosesNothing) {
    std::filesystem::create_directory(tmux.printer_file());  // no printer can be opened there
    one_record_added();
    tmux.type("PRINT", true);
    ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
    tmux.type("A", true);
    int reported = wait_for_exit();
    EXPECT_EQ(exit_status(), "1");
    std::vector<std::string> lines = tmux.screen();
    int note = TmuxSession::line_index(lines, "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    int message = TmuxSession::line_index(lines, "Device Unavailable in line ");
    ASSERT_GE(note, 0) << tmux.screen_text();
    EXPECT_GT(message, note) << tmux.screen_text();
    EXPECT_LT(message, reported);
    EXPECT_EQ(content_of(rescue_path()), kRescued);
    expect_terminal_restored();
}

TEST_F(RescueTest, AHangUpStillWritesTheRescueFile) {
    one_record_added();
    tmux.tmux({"kill-server"});  // the terminal is gone with the pane
    auto deadline = std::chrono::steady_clock::now() + TmuxSession::kPatience;
    while (content_of(rescue_path()) != kRescued && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(content_of(rescue_path()), kRescued);
}

TEST_F(ProgramTest, ShrinkingTheTerminalShowsANoticeUntilItIsBigEnoughAgain) {
    start();
    expect_start_up_screen();
    tmux.tmux({"resize-window", "-t", "main", "-x", "60", "-y", "20"});
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small")) << tmux.screen_text();
    EXPECT_EQ(TmuxSession::line_index(tmux.screen(), kTitle), -1);
    tmux.tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"});
    expect_start_up_screen();
    tmux.type("0");
    EXPECT_EQ(TmuxSession::line_index(tmux.screen(), "Terminal too small"), -1);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");
}

TEST_F(ProgramTest, SavedRecordsComeBackInTheNextRun) {
    auto step = [this](const std::string& keys, const std::string& awaited) {
        if (!keys.empty()) tmux.type(keys, true);
        return tmux.wait_for_line(awaited);
    };
    start();
    expect_start_up_screen();
    tmux.type("1");
    ASSERT_TRUE(step("", "Enter TITLE OF FILE?")) << tmux.screen_text();
    ASSERT_TRUE(step("MY FRIENDS", " 1. ?")) << tmux.screen_text();
    ASSERT_TRUE(step("NAME,A", " 2. ?")) << tmux.screen_text();
    ASSERT_TRUE(step("AGE,N", " 3. ?")) << tmux.screen_text();
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line("(COMMAND):")) << tmux.screen_text();
    ASSERT_TRUE(step("ADD", "NAME      ,A:")) << tmux.screen_text();
    tmux.type("SMITH", true);
    tmux.type("42", true);
    tmux.type("JONES", true);
    tmux.type("37", true);
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line(" 2  RECORDS ADDED")) << tmux.screen_text();
    ASSERT_TRUE(step("SAVE", "Enter FILENAME for FILE being SAVED")) << tmux.screen_text();
    tmux.type("FRIENDS", true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        int asked = TmuxSession::line_index(lines, "Enter FILENAME for FILE being SAVED FRIENDS");
        return asked >= 0 && TmuxSession::line_index(lines, "(COMMAND):") == asked + 1;
    })) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");

    std::ifstream saved(tmux.file("FRIENDS.TBX"), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_EQ(bytes, "FRIENDS.TBX,MY FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n"
                     "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a");

    tmux.type("clear", true);
    start();
    expect_start_up_screen();
    tmux.press("F2");
    ASSERT_TRUE(tmux.wait_for_line("ENTER FILE NAME FOR INPUT:")) << tmux.screen_text();
    EXPECT_GE(TmuxSession::line_starting(tmux.screen(), "FRIENDS .TBX"), 0) << tmux.screen_text();
    ASSERT_TRUE(step("FRIENDS", "records used.")) << tmux.screen_text();
    EXPECT_GE(TmuxSession::line_starting(tmux.screen(), " 2 records used."), 0) << tmux.screen_text();
    ASSERT_TRUE(step("LIST", "Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
    ASSERT_TRUE(step("A", "AGE       ,N: 37")) << tmux.screen_text();
    std::vector<std::string> lines = tmux.screen();
    int first = TmuxSession::line_index(lines, "( 1 )");
    ASSERT_GE(first, 0) << tmux.screen_text();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + first, lines.begin() + first + 6),
              (std::vector<std::string>{"( 1 )", "NAME      ,A: SMITH", "AGE       ,N: 42", "( 2 )",
                                        "NAME      ,A: JONES", "AGE       ,N: 37"}))
        << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
}

// A resize in the middle of a typed line, down below the size and back,
// repaints the screen as it was; the line goes on from where it stood.
TEST_F(ProgramTest, ResizingInTheMiddleOfALineLosesNothingTyped) {
    start();
    expect_start_up_screen();
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
    tmux.type("MY FR");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE? MY FR")) << tmux.screen_text();
    std::vector<std::string> before = tmux.screen();
    tmux.tmux({"resize-window", "-t", "main", "-x", "79", "-y", "25"});
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small")) << tmux.screen_text();
    tmux.tmux({"resize-window", "-t", "main", "-x", "100", "-y", "30"});
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE? MY FR")) << tmux.screen_text();
    std::vector<std::string> after = tmux.screen();
    after.resize(before.size());
    EXPECT_EQ(after, before) << "the whole screen is back:\n" << tmux.screen_text();
    EXPECT_EQ(tmux.cursor().first, 26) << "the cursor stands behind what was typed";
    tmux.type("IENDS");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE? MY FRIENDS")) << tmux.screen_text();
    tmux.press("C-c");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "130");
}

// Replies of the terminal (device attributes, a cursor position report)
// that come at the menu or in the middle of a typed line are no keys: the
// menu still waits, and the line holds what was typed.
TEST_F(ProgramTest, TerminalRepliesAtTheMenuAndInATypedLineAreNoKeys) {
    start();
    expect_start_up_screen();
    tmux.send_bytes("\033[?6c");
    tmux.send_bytes("\033[24;1R");
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
    tmux.type("MY");
    tmux.send_bytes("\033[?6c");
    tmux.type("FI");
    tmux.send_bytes("\033[3;7R");
    tmux.type("LE");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, "Enter TITLE OF FILE?") >= 0 &&
               lines[TmuxSession::line_starting(lines, "Enter TITLE OF FILE?")].ends_with("MYFILE");
    })) << tmux.screen_text();
    tmux.press("C-c");
    EXPECT_GE(wait_for_exit(), 0);
}

// A terminal description that cannot place the cursor or clear the screen
// is refused, as an unknown one is.
TEST_F(ProgramTest, TerminalThatCannotPlaceTheCursorIsRefused) {
    ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
    tmux.type(std::string("TERM=dumb ") + shell_quoted(TALLYBOX_BINARY) + "; echo " + kExitMark + "$?", true);
    int at = wait_for_exit();
    EXPECT_EQ(exit_status(), "1");
    ASSERT_GE(at, 1);
    EXPECT_EQ(tmux.screen()[at - 1], "tallybox: terminal type \"dumb\" cannot place the cursor or clear the screen")
        << tmux.screen_text();
}

class SmallTerminalTest : public ProgramTest {
protected:
    SmallTerminalTest() : ProgramTest(70, 20) {}
};

TEST_F(SmallTerminalTest, ProgramRefusesToStartWithAOneLineReason) {
    start();
    int at = wait_for_exit();
    EXPECT_EQ(exit_status(), "1");
    ASSERT_GE(at, 1);
    EXPECT_EQ(tmux.screen()[at - 1], "tallybox: the terminal is 70x20; it needs at least 80x25") << tmux.screen_text();
    expect_terminal_restored();
}

}  // namespace
}  // namespace tallybox::e2e
