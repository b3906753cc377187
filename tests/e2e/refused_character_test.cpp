// A letter outside the code page, typed or pasted, is not typed: with the
// warning sound, line 25 names it where the terminal has that line, until
// a key typed after it; the letters that came with it are typed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

constexpr const char* kNotice = "\u00D8 is not in the character set; not typed";

class RefusedCharacterTest : public PaneLinesTest {};

TEST_P(RefusedCharacterTest, ALetterOutsideTheCodePageIsNamedOnLine25UntilTheNextKey) {
    const bool line_25 = GetParam() >= 25;
    start();
    expect_start_up_screen();
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
    tmux.type("\u00D8ystein");  // pasted: the letters come together
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE? ystein")) << tmux.screen_text();
    if (line_25) {
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return lines.size() == 25 && lines[24] == kNotice;
        })) << "the notice stays after the letters that came with it:\n" << tmux.screen_text();
    }
    std::vector<std::string> lines = tmux.screen();
    EXPECT_EQ(TmuxSession::line_index(lines, kNotice), line_25 ? 24 : -1) << tmux.screen_text();
    EXPECT_EQ(tmux.cursor(), std::make_pair(27, TmuxSession::line_index(lines, "Enter TITLE OF FILE? ystein")))
        << "the cursor stays behind the typed letters";

    // A letter typed before the refused one in the same lot is shown.
    tmux.type("X\u00D8");
    ASSERT_TRUE(tmux.wait_for([line_25](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "Enter TITLE OF FILE? ysteinX") >= 0 &&
               (TmuxSession::line_index(lines, kNotice) >= 0) == line_25;
    })) << tmux.screen_text();
    tmux.type("Y");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return TmuxSession::line_index(lines, "Enter TITLE OF FILE? ysteinXY") >= 0 &&
               TmuxSession::line_index(lines, kNotice) < 0;
    })) << "the next key takes the notice away:\n" << tmux.screen_text();
    EXPECT_TRUE(tmux.screen().size() < 25 || tmux.screen()[24].empty()) << tmux.screen_text();
    tmux.press("C-c");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "130");
    EXPECT_EQ(TmuxSession::line_index(tmux.screen(), kNotice), -1) << "nor on the last screen:\n" << tmux.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedCharacterTest, ::testing::Values(25, 24), pane_size);

}  // namespace
}  // namespace tallybox::e2e
