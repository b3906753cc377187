// Reading back a long listing in the real program: PgUp and Shift+PgUp page
// through what scrolled off, line 25 says so (on a terminal of 24 lines,
// its last line does, over the page, and shows the screen again after), a
// resize keeps the page and names the lines it then shows, and a letter
// goes on typing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

// A data file of 40 records, NAME "NAME n" and CITY "CITY n".
void write_forty(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "FORTY.TBX,FORTY\r\n 40  2  10 \r\n\"NAME      ,A~CITY      ,A~\"\r\n";
    for (int n = 1; n <= 40; ++n) out << "\"NAME " << n << "~CITY " << n << "~\"\r\n";
    out << '\x1a';
}

class HistoryPagingTest : public PaneLinesTest {};

TEST_P(HistoryPagingTest, PgUpPagesBackToTheFirstRecordOfALongListingAndALetterGoesOnTyping) {
    const int rows = GetParam();
    const int status_line = rows - 1;  // the pane's last line, 0-based
    write_forty(tmux.file("FORTY.TBX"));
    start();
    expect_start_up_screen();
    load_at_start_up("FORTY");
    tmux.type("LIST", true);
    ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
    tmux.type("A", true);
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return lines.size() >= 24 && lines[22] == "CITY      ,A: CITY 40" && lines[23] == "(COMMAND):";
    })) << tmux.screen_text();
    ASSERT_EQ(TmuxSession::line_index(tmux.screen(), "( 1 )"), -1) << "record 1 has scrolled off";

    // PgUp first, then Shift+PgUp as xterm sends it; each page has a status
    // line of its own on the last line.
    bool reached = false;
    std::string status;
    int first = -1;
    for (int page = 0; page < 8 && !reached; ++page) {
        if (page == 0)
            tmux.press("PPage");
        else
            tmux.send_bytes("\033[5;2~");
        ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& lines) {
            return static_cast<int>(lines.size()) == rows && lines[status_line].rfind("-- history: lines ", 0) == 0 &&
                   lines[status_line] != status;
        })) << tmux.screen_text();
        std::vector<std::string> lines = tmux.screen();
        status = lines[status_line];
        first = TmuxSession::line_starting(lines, "( 1 )");
        reached = first > 0 && lines[first - 1] == "Enter MODE: A(ALL), O(ONE), R(RANGE) A";
    }
    ASSERT_TRUE(reached) << tmux.screen_text();
    std::vector<std::string> page = tmux.screen();
    EXPECT_NE(page[status_line].find("PgDn: back"), std::string::npos) << page[status_line];
    // The record's field lines follow on this page, or at the top of the next.
    std::vector<std::string> record(page.begin() + first, page.begin() + std::min(first + 3, status_line));
    if (record.size() < 3) {
        tmux.press("NPage");
        ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& lines) {
            return static_cast<int>(lines.size()) == rows && lines[status_line] != status;
        })) << tmux.screen_text();
        std::vector<std::string> next = tmux.screen();
        record.insert(record.end(), next.begin(), next.begin() + static_cast<long>(3 - record.size()));
    }
    EXPECT_EQ(record, (std::vector<std::string>{"( 1 )", "NAME      ,A: NAME 1", "CITY      ,A: CITY 1"}));
    EXPECT_EQ(tmux.tmux({"display-message", "-p", "-t", "main", "#{cursor_flag}"}).out, "0\n")
        << "no cursor on a history page";

    // A resize repaints the same page, not a mix of it and the live screen.
    std::vector<std::string> before = tmux.screen();
    tmux.tmux({"resize-window", "-t", "main", "-x", "79", "-y", std::to_string(rows)});
    ASSERT_TRUE(tmux.wait_for_line("Terminal too small")) << tmux.screen_text();
    tmux.tmux({"resize-window", "-t", "main", "-x", "90", "-y", std::to_string(rows)});
    ASSERT_TRUE(tmux.wait_for_line(before[status_line])) << tmux.screen_text();
    std::vector<std::string> after = tmux.screen();
    after.resize(before.size());
    EXPECT_EQ(after, before) << tmux.screen_text();

    // At the other height the page keeps its first line, and its status
    // line names the lines seen above it there.
    const int other = rows == 25 ? 24 : 25;
    const std::string lines_shown = before[status_line].substr(0, before[status_line].find(" of "));
    const int from = std::stoi(lines_shown.substr(lines_shown.rfind(' ') + 1));
    const std::string expected = "-- history: lines " + std::to_string(from) + "-" + std::to_string(from + other - 2) + " of ";
    tmux.tmux({"resize-window", "-t", "main", "-x", "80", "-y", std::to_string(other)});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& lines) {
        return static_cast<int>(lines.size()) == other && lines[other - 1].rfind(expected, 0) == 0;
    })) << expected << "\n" << tmux.screen_text();
    EXPECT_EQ(tmux.screen().front(), before.front());
    tmux.tmux({"resize-window", "-t", "main", "-x", "80", "-y", std::to_string(rows)});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& lines) {
        return static_cast<int>(lines.size()) == rows && lines[status_line] == before[status_line];
    })) << tmux.screen_text();

    tmux.type("LIST");
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
        return lines.size() >= 24 && lines[23] == "(COMMAND): LIST" && (lines.size() < 25 || lines[24].empty());
    })) << tmux.screen_text();
    EXPECT_EQ(tmux.tmux({"display-message", "-p", "-t", "main", "#{cursor_flag}"}).out, "1\n");
    EXPECT_EQ(tmux.cursor(), std::make_pair(15, 23));
    tmux.press("Enter");
    ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
    tmux.type("O", true);
    ASSERT_TRUE(tmux.wait_for_line("WHICH ONE?")) << tmux.screen_text();
    tmux.type("7", true);
    ASSERT_TRUE(tmux.wait_for_line("NAME      ,A: NAME 7")) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");
}

INSTANTIATE_TEST_SUITE_P(Lines, HistoryPagingTest, ::testing::Values(25, 24), pane_size);

}  // namespace
}  // namespace tallybox::e2e
