// The program's refusals of its command line, as the terminal it was
// started in shows them: one line, a name with control characters or bytes
// of no character shown as escapes, and a file in another folder named by
// the path the user gave, so that the check it suggests runs where they are.

#include <filesystem>
#include <fstream>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

class CommandLineTest : public ProgramTest {
protected:
    // Wide enough that no refusal wraps.
    CommandLineTest() : ProgramTest(200, 25) {}
};

TEST_F(CommandLineTest, ARefusalNamesTheFileAsGivenAndShowsNoControlByteOfIt) {
    std::filesystem::create_directory(tmux.folder() + "/sub");
    std::ofstream(tmux.folder() + "/sub/CUT.TBX", std::ios::binary)
        << "CUT.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"JO";
    struct Case {
        const char* words;  // as the shell reads them
        const char* status;
        const char* line;  // as the terminal shows it
    };
    const Case cases[] = {
        {"sub/CUT", "1",
         "tallybox: sub/CUT.TBX:4: the record line is cut off by the end of the file: its closing double quote is "
         "missing (tbxtool check sub/CUT.TBX lists every problem)"},
        {"\"$(printf 'a\\033[7mb\\350')\"", "1", "tallybox: a\\x1b[7mb\\xe8.TBX: No such file or directory"},
        {"\"--x$(printf '\\033]0;T\\007')\"", "2", "tallybox: unknown option --x\\x1b]0;T\\x07; see tallybox --help"},
    };
    for (const Case& c : cases) {
        start_with_arguments(c.words);
        wait_for_exit();
        EXPECT_EQ(exit_status(), c.status) << c.words;
        EXPECT_GE(TmuxSession::line_index(tmux.screen(), c.line), 0) << c.words << "\n" << tmux.screen_text();
        tmux.type("clear", true);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_index(lines, kExitMark) < 0;
        })) << tmux.screen_text();
    }
}

// The run works in the data file's folder, but a printer file named by a
// relative path is where the user started it.
TEST_F(CommandLineTest, APrinterFileOfARelativePathStaysWhereTheUserIs) {
    std::filesystem::create_directory(tmux.folder() + "/sub");
    std::ofstream(tmux.folder() + "/sub/F.TBX", std::ios::binary)
        << "F.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"SMITH~\"\r\n\x1a";
    ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
    tmux.type("TALLYBOX_PRINTER=out.prn " + shell_quoted(TALLYBOX_BINARY) + " sub/F; echo " + kExitMark + "$?", true);
    ASSERT_TRUE(tmux.wait_for_line(" 1 records used.")) << tmux.screen_text();
    tmux.type("PRINT", true);
    ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
    tmux.type("A", true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, "(COMMAND):") > TmuxSession::line_index(lines, "PRINT");
    })) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_TRUE(std::filesystem::exists(tmux.folder() + "/out.prn"));
    EXPECT_FALSE(std::filesystem::exists(tmux.folder() + "/sub/out.prn"));
}

}  // namespace
}  // namespace tallybox::e2e
