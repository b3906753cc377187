// The real program in a real terminal: start-up screen, program end, Ctrl+C,
// signals from outside and the rescue file of unsaved work, a terminal too
// small, and the terminal given back in every case.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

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

// The printer failure's line, which may go on over several screen lines,
// as one text; empty when there is none.
std::string printer_line(const std::vector<std::string>& lines) {
    int at = TmuxSession::line_starting(lines, "** PRINTER: ");
    if (at < 0) return "";
    std::string text = lines[at];
    while (!text.ends_with(" **") && ++at < static_cast<int>(lines.size())) text += " " + lines[at];
    return text;
}

class RescueTest : public ProgramTest {
protected:
    // A new file with one record that no SAVE has written, at the command
    // prompt; the program runs under `env` with the arguments given, if
    // any, in the subfolder in, if one is given.
    void one_record_added_with(const std::string& env_arguments, const std::string& in = "") {
        start(env_arguments, in);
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
    void one_record_added(const std::string& in = "") { one_record_added_with("", in); }
    std::string rescue_path(const std::string& name = "RESCUE.TBX") const { return tmux.folder() + "/" + name; }
    // PRINT of the one record meets a printer failure; the session goes on to
    // SAVE and END, and nothing is lost or left behind.
    void expect_print_fails_then_save_and_end(const std::string& line) {
        tmux.type("PRINT", true);
        ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
        tmux.type("A", true);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, "(COMMAND):") > TmuxSession::line_starting(lines, "** PRINTER: ");
        })) << tmux.screen_text();
        EXPECT_EQ(printer_line(tmux.screen()), line);
        save_as("FRIENDS");
        tmux.type("END", true);
        wait_for_exit();
        EXPECT_EQ(exit_status(), "0");
        std::string saved = kRescued;
        saved.replace(0, 10, "FRIENDS.TBX");
        EXPECT_EQ(content_of(tmux.file("FRIENDS.TBX")), saved);
        EXPECT_FALSE(std::filesystem::exists(tmux.file("RESCUE.TBX")));
    }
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

TEST_F(RescueTest, APrinterThatCannotBeOpenedEndsThePrintoutNotTheSession) {
    std::filesystem::create_directory(tmux.printer_file());  // no printer can be opened there
    one_record_added();
    expect_print_fails_then_save_and_end("** PRINTER: Device Unavailable: " + tmux.printer_file() +
                                             " (set TALLYBOX_PRINTER to a file, a device or |command) **");
    expect_terminal_restored();
}

TEST_F(RescueTest, WithNoPrinterAnywherePrintSaysSoAndTheSessionGoesOn) {
    if (std::filesystem::exists("/dev/lp0")) GTEST_SKIP() << "this machine has /dev/lp0";
    // No TALLYBOX_PRINTER, no destination named by the user's own settings,
    // and a print system that is not there.
    one_record_added_with("-u TALLYBOX_PRINTER -u LPDEST -u PRINTER HOME=" + shell_quoted(tmux.folder()) +
                          " CUPS_SERVER=" + shell_quoted(tmux.file("no-print-system.sock")));
    expect_print_fails_then_save_and_end(
        "** PRINTER: Device Unavailable: /dev/lp0 (set TALLYBOX_PRINTER to a file, a device or |command) **");
    expect_terminal_restored();
}

// Keys typed while the notice of a terminal too small stands in for the
// screen are dropped (END would leave without the rescue file); Ctrl+C
// ends the run as at any wait, and its last screen is written out.
TEST_F(RescueTest, KeysTypedWhileTheTerminalIsTooSmallAreDroppedButCtrlCEndsTheRun) {
    one_record_added();
    tmux.tmux({"resize-window", "-t", "main", "-x", "60", "-y", "20"});
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small: needs at least 80x24, has 60x20")) << tmux.screen_text();
    tmux.type("END", true);
    tmux.tmux({"resize-window", "-t", "main", "-x", "70", "-y", "22"});
    ASSERT_TRUE(tmux.wait_for_line("has 70x22")) << tmux.screen_text();
    tmux.press("C-c");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "130");
    EXPECT_GE(TmuxSession::line_index(tmux.screen(), "*Break*"), 0) << tmux.screen_text();
    EXPECT_GE(TmuxSession::line_index(tmux.screen(), "UNSAVED RECORDS WRITTEN TO RESCUE.TBX"), 0)
        << tmux.screen_text();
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
    save_as("FRIENDS");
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
    SmallTerminalTest() : ProgramTest(60, 20) {}
};

// Started in a terminal too small for it, the program says what it needs
// and what it has, and waits for room: the keys typed meanwhile are
// dropped, the notice follows the terminal's size, and the screen is
// painted as soon as the terminal is large enough.
TEST_F(SmallTerminalTest, ProgramWaitsForRoomAndDropsTheKeysTypedMeanwhile) {
    start();
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small: needs at least 80x24, has 60x20")) << tmux.screen_text();
    tmux.type("1");  // would choose a new file
    tmux.press("F2");
    tmux.tmux({"resize-window", "-t", "main", "-x", "70", "-y", "22"});
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small: needs at least 80x24, has 70x22")) << tmux.screen_text();
    tmux.tmux({"resize-window", "-t", "main", "-x", "80", "-y", "24"});
    expect_start_up_screen();  // the selection still awaited
    tmux.type("0");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");
    expect_terminal_restored();
}

// The rescue file kept current while the program runs: SIGKILL gives the
// program no last word, and still loses no record it stored.

const std::string kTwoRescued =
    "RESCUE.TBX,MY FRIENDS\r\n"
    " 2  2  10 \r\n"
    "\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n"
    "\"JONES~37~\"\r\n"
    "\x1a";

class KeptRescueTest : public RescueTest {
protected:
    // A second record, at the prompt for the third: it is stored.
    void second_record_added() {
        tmux.type("ADD", true);
        ASSERT_TRUE(tmux.wait_for_line("( 2 )")) << tmux.screen_text();
        tmux.type("JONES", true);
        tmux.type("37", true);
        ASSERT_TRUE(tmux.wait_for_line("( 3 )")) << tmux.screen_text();
    }
    void kill_program() {
        pid_t program = tmux.shell_child();
        ASSERT_GT(program, 0);
        ASSERT_EQ(::kill(program, SIGKILL), 0);
        // A killed program cannot give the terminal back, so the shell's
        // report may stand anywhere on a line; the shell then mends it.
        EXPECT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, std::string(kExitMark) + "137") >= 0;
        })) << tmux.screen_text();
        tmux.type("stty sane; printf '\\033[?1049l'; clear");
        tmux.press("C-j");
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, kExitMark) < 0;
        })) << tmux.screen_text();
    }
};

TEST_F(KeptRescueTest, SigkillLosesNoStoredRecordAndTheNextStartNamesTheFile) {
    one_record_added();
    second_record_added();
    kill_program();
    EXPECT_EQ(content_of(rescue_path()), kTwoRescued);

    start();
    expect_start_up_screen();
    std::vector<std::string> lines = tmux.screen();
    int notice = TmuxSession::line_starting(lines, "  RESCUE.TBX holds 2 unsaved records, written ");
    ASSERT_GE(notice, 0) << tmux.screen_text();
    EXPECT_TRUE(lines[notice].ends_with(": 2 loads it.")) << lines[notice];
    EXPECT_EQ(lines[notice - 1], "  F1 and F2 choose 1 and 2 below; Ctrl+C at a prompt ends the program.");
    EXPECT_EQ(lines[notice + 2], "Which would you like to do?");
    tmux.type("2");
    ASSERT_TRUE(tmux.wait_for_line("ENTER FILE NAME FOR INPUT:")) << tmux.screen_text();
    tmux.type("RESCUE", true);
    ASSERT_TRUE(tmux.wait_for_line(" 2 records used.")) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(content_of(rescue_path()), kTwoRescued) << "loading it changes nothing";
}

// A second run in the same folder: the first run's rescue file is in use,
// and no SAVE of the second takes its place.
TEST_F(KeptRescueTest, ARunningProgramsRescueFileIsNamedInUseAndNeverSavedOver) {
    one_record_added();
    const std::optional<std::string> first_run = content_of(rescue_path());
    ASSERT_TRUE(first_run);
    EXPECT_EQ(std::filesystem::status(rescue_path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "its owner's alone";

    TmuxSession second("second-run");
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.wait_for_line(TmuxSession::kPrompt)) << second.screen_text();
    second.type("cd " + shell_quoted(tmux.folder()) + " && " + shell_quoted(TALLYBOX_BINARY), true);
    ASSERT_TRUE(second.wait_for_line(kSelection)) << second.screen_text();
    EXPECT_GE(TmuxSession::line_index(second.screen(), "  RESCUE.TBX holds 1 unsaved record of a program running now."), 0)
        << second.screen_text();
    second.type("1");
    ASSERT_TRUE(second.wait_for_line("Enter TITLE OF FILE?")) << second.screen_text();
    second.type("OTHER", true);
    second.type("X,A", true);
    second.press("F10");
    ASSERT_TRUE(second.wait_for_line("(COMMAND):")) << second.screen_text();
    second.type("SAVE", true);
    ASSERT_TRUE(second.wait_for_line("Enter FILENAME for FILE being SAVED")) << second.screen_text();
    second.type("RESCUE", true);
    ASSERT_TRUE(second.wait_for_line("** FILE NOT SAVED: IN USE AS THE RESCUE FILE OF A RUNNING PROGRAM **"))
        << second.screen_text();
    EXPECT_EQ(content_of(rescue_path()), first_run);

    kill_program();
    EXPECT_EQ(content_of(rescue_path()), first_run) << "the first run's records survive it";
    second.type("END", true);
}

TEST_F(KeptRescueTest, SaveThenEndLeavesNoRescueFile) {
    one_record_added();
    save_as("CLUB");
    EXPECT_FALSE(std::filesystem::exists(rescue_path())) << "the SAVE left nothing unsaved";
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");
    EXPECT_FALSE(std::filesystem::exists(rescue_path()));
    EXPECT_TRUE(std::filesystem::exists(tmux.file("CLUB.TBX")));
}

// Undoes a mount when the test ends.
class Mounted {
public:
    // A read-only bind mount of folder over itself.
    static std::optional<Mounted> read_only(const std::string& folder) {
        if (run({"mount", "--bind", folder, folder}).status != 0) return std::nullopt;
        Mounted m(folder);
        if (run({"mount", "-o", "remount,bind,ro", folder}).status != 0) return std::nullopt;
        return m;
    }
    // A tmpfs of size bytes at folder.
    static std::optional<Mounted> small_disk(const std::string& folder, int size) {
        if (run({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(size), "tmpfs", folder}).status != 0)
            return std::nullopt;
        return Mounted(folder);
    }
    Mounted(Mounted&& other) noexcept : folder_(std::exchange(other.folder_, {})) {}
    Mounted(const Mounted&) = delete;
    ~Mounted() {
        // Lazily, should anything still be inside.
        if (!folder_.empty()) run({"umount", "-l", folder_});
    }

private:
    explicit Mounted(std::string folder) : folder_(std::move(folder)) {}
    std::string folder_;
};

struct Refusal {
    bool read_only;  // else the folder is removed
    bool ctrl_c;     // else SIGKILL
};

// A current directory removed after the first record, or read-only from the
// start (a program that runs inside a folder keeps the folder it entered,
// whatever is mounted over it later): the rescue file is in the state
// folder with every stored record. One test per way, as the tmux socket is
// named after the test.
class RefusingFolderTest : public KeptRescueTest {
protected:
    void moves_to_the_state_folder(Refusal r);
};

TEST_F(RefusingFolderTest, RemovedThenSigkill) { moves_to_the_state_folder({false, false}); }
TEST_F(RefusingFolderTest, RemovedThenCtrlC) { moves_to_the_state_folder({false, true}); }
TEST_F(RefusingFolderTest, ReadOnlyThenSigkill) { moves_to_the_state_folder({true, false}); }
TEST_F(RefusingFolderTest, ReadOnlyThenCtrlC) { moves_to_the_state_folder({true, true}); }

void RefusingFolderTest::moves_to_the_state_folder(Refusal r) {
    const std::string here = tmux.file("here");
    std::filesystem::create_directory(here);
    std::optional<Mounted> mounted = r.read_only ? Mounted::read_only(here) : std::nullopt;
    if (r.read_only && !mounted) GTEST_SKIP() << "no read-only bind mount can be made here (not root?)";
    one_record_added("here");
    if (!r.read_only) std::filesystem::remove_all(here);
    second_record_added();
    const std::string state_file = tmux.state_folder() + "/RESCUE.TBX";
    if (r.ctrl_c) {
        tmux.press("C-c");
        wait_for_exit();
        EXPECT_EQ(exit_status(), "130");
        EXPECT_GE(TmuxSession::line_index(tmux.screen(), "UNSAVED RECORDS WRITTEN TO " + state_file), 0)
            << tmux.screen_text();
    } else {
        kill_program();
    }
    EXPECT_EQ(content_of(state_file), kTwoRescued);
    EXPECT_FALSE(std::filesystem::exists(here + "/RESCUE.TBX"));
    if (r.ctrl_c) return;

    start();
    expect_start_up_screen();
    std::vector<std::string> lines = tmux.screen();
    int notice = TmuxSession::line_index(lines, "RESCUE.TBX: 2 records of ");
    ASSERT_GE(notice, 0) << tmux.screen_text();
    EXPECT_TRUE(lines[notice].starts_with("  " + state_file.substr(0, 8))) << lines[notice];
    EXPECT_TRUE(lines[notice].ends_with("; copy here")) << lines[notice];
    tmux.type("0");
    wait_for_exit();
}


// The records in the data file at path, or -1 when it is not complete.
int records_in(const std::string& path) {
    std::optional<std::string> bytes = content_of(path);
    if (!bytes || bytes->empty() || bytes->back() != '\x1a') return -1;
    std::istringstream lines(*bytes);
    int quoted = 0;
    for (std::string line; std::getline(lines, line);) quoted += line.starts_with("\"");
    return quoted - 1;  // the field definitions are quoted too
}

// A disk of two pages under the current directory and the state folder:
// once the file outgrows one page, no new copy fits beside the old one.
TEST_F(KeptRescueTest, AFullDiskWarnsOnceAndALaterChangeThatFitsIsWrittenWhole) {
    const std::string full = tmux.file("full");
    std::filesystem::create_directory(full);
    std::optional<Mounted> disk = Mounted::small_disk(full, 8192);
    if (!disk) GTEST_SKIP() << "no small tmpfs can be mounted here (not root?)";
    std::filesystem::create_directory_symlink(full, tmux.file("state"));
    one_record_added("full");
    tmux.type("ADD", true);
    ASSERT_TRUE(tmux.wait_for_line("( 2 )")) << tmux.screen_text();
    const int added = 25;
    for (int n = 2; n <= added + 1; ++n) {
        tmux.type("N" + std::to_string(n) + std::string(197, 'x'), true);
        tmux.type("1", true);
    }
    ASSERT_TRUE(tmux.wait_for_line("( " + std::to_string(added + 2) + " )")) << "the dialogue went on\n"
                                                                              << tmux.screen_text();
    EXPECT_EQ(TmuxSession::line_index(tmux.screen(), "UNSAVED"), -1) << "no word of it inside ADD";
    const int kept = records_in(full + "/RESCUE.TBX");
    EXPECT_GT(kept, 1) << "an earlier state, complete";
    EXPECT_LT(kept, added + 1);
    tmux.press("F10");
    const std::string warning = "UNSAVED RECORDS ARE NOT SAFE, NOT WRITTEN TO RESCUE.TBX: Disk full, NOR TO " +
                                tmux.state_folder() + "/RESCUE.TBX: Disk full";
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "(COMMAND):") > TmuxSession::line_index(lines, "RECORDS ADDED");
    })) << tmux.screen_text();
    std::vector<std::string> lines = tmux.screen();
    int at = TmuxSession::line_index(lines, "UNSAVED RECORDS ARE NOT SAFE");
    ASSERT_GE(at, 1) << tmux.screen_text();
    EXPECT_EQ(lines[at - 1], " " + std::to_string(added) + "  RECORDS ADDED");
    EXPECT_EQ(lines[at] + lines[at + 1], warning) << "one line, wrapped";
    EXPECT_EQ(lines[at + 2], "(COMMAND):");

    tmux.type("XYZ", true);
    ASSERT_TRUE(tmux.wait_for_line("ILLEGAL COMMAND")) << tmux.screen_text();
    lines = tmux.screen();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("UNSAVED RECORDS ARE NOT SAFE"); }),
              1)
        << "shown once\n"
        << tmux.screen_text();
    // Deleting most of the records makes the file fit again.
    tmux.type("DELETE", true);
    tmux.type("R", true);
    tmux.type("5", true);
    tmux.type(std::to_string(added + 1), true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "(COMMAND):") > TmuxSession::line_index(lines, "Enter UPPER BOUND");
    })) << tmux.screen_text();
    EXPECT_EQ(records_in(full + "/RESCUE.TBX"), 4);
    EXPECT_EQ(TmuxSession::line_index(tmux.screen(), "UNSAVED"), -1) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_FALSE(std::filesystem::exists(full + "/RESCUE.TBX"));
}

}  // namespace
}  // namespace tallybox::e2e
