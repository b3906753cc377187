// What the real program prints of a record typed in a UTF-8 terminal: a
// file or device gets the code page 437 bytes a line printer expects, and
// a CUPS queue behind iconv gets UTF-8.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tmux_session.h"

namespace tallybox::e2e {
namespace {

// Each Target gets a scripted session of its own: the shell starts the program with
// TALLYBOX_PRINTER set, typed keys create a file, add one record and print it, and the printer
// file is read once the shell has echoed the exit mark. A Target holds both the kind of printer
// and the bytes expected from it, so the two must change together.
constexpr const char* kCommand = "(COMMAND):";
constexpr const char* kExitMark = "tallybox-exit=";

struct Target {
    const char* name;
    bool through_iconv;
    const char* printed;  // what the record's line looks like there
};

// gtest finds this by argument-dependent lookup and names the target in its messages instead of
// dumping the struct's bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

class PrinterTargetTest : public ::testing::TestWithParam<Target> {};

TEST_P(PrinterTargetTest, PrintedRecordArrivesInTheTargetsCharacters) {
    const Target& target = GetParam();
    TmuxSession tmux(std::string("printer-") + target.name);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.wait_for_line(TmuxSession::kPrompt)) << tmux.screen_text();
    // The single quotes keep the shell from running the pipeline itself, so the program gets it
    // whole, leading | included.
    std::string printer = target.through_iconv
                              ? "'|iconv -f CP437 -t UTF-8 | cat >> " + tmux.printer_file() + "'"
                              : shell_quoted(tmux.printer_file());
    tmux.type("TALLYBOX_PRINTER=" + printer + " " + shell_quoted(TALLYBOX_BINARY) + "; echo " + kExitMark + "$?",
              true);
    ASSERT_TRUE(tmux.wait_for_line("ENTER SELECTION:")) << tmux.screen_text();
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
    tmux.type("CAFES", true);
    tmux.type("NAME,A", true);
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line(kCommand)) << tmux.screen_text();
    tmux.type("ADD", true);
    ASSERT_TRUE(tmux.wait_for_line("NAME      ,A:")) << tmux.screen_text();
    tmux.type("CAF\u00c9 \u2591\u00bd", true);
    ASSERT_TRUE(tmux.wait_for_line("( 2 )")) << tmux.screen_text();
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line("RECORDS ADDED")) << tmux.screen_text();
    tmux.type("PRINT", true);
    tmux.type("A", true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, kCommand) > TmuxSession::line_index(lines, "PRINT");
    })) << tmux.screen_text();
    tmux.type("END", true);
    // The typed command line holds the mark too, but not at its start.
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_starting(lines, kExitMark) >= 0;
    })) << tmux.screen_text();
    std::ifstream in(tmux.printer_file(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The \r\n shows that nothing follows the value on its line.
    EXPECT_NE(bytes.find(std::string("NAME      : ") + target.printed + "\r\n"), std::string::npos) << bytes;
}

// In code page 437 the typed É, ░ and ½ are the single bytes 90, B0 and AB; iconv turns them back
// into UTF-8.
INSTANTIATE_TEST_SUITE_P(Targets, PrinterTargetTest,
                         ::testing::Values(Target{"file", false, "CAF\x90 \xB0\xAB"},
                                           Target{"iconv", true, "CAF\u00c9 \u2591\u00bd"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallybox::e2e
