// HELP and FREE as the user sees them after the command prompt.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "commands/free.h"
#include "commands/commands.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

const std::vector<std::string> kHelpHeader = {"TALLYBOX Version 1.1 for Linux terminals", "VALID COMMANDS ARE:", ""};
const std::vector<std::string> kMissingHelp = {
    "I'm sorry, but I can't find the file ``TALLYBOX.HLP'' in my",
    "current path.   Please SAVE your file, type END, and copy the",
    "above filename so I'll be able to find it.   Thanks!"};

ScriptedSession at_prompt() { return ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "AGE,N"}); }

TEST(Help, ShowsTheHelpFileLineForLineAfterTheHeader) {
    auto s = at_prompt();
    // The text ends at \x1a even in the middle of a line, so END is shown although no line end
    // follows it, and the rest is dropped.
    s.file("TALLYBOX.HLP", "ADD    adds records\r\n  LIST, lists \"them\"\r\n\r\nEND\x1aNOT SHOWN\r\n");
    s.type("?\r");
    EXPECT_EQ(s.screen_lines(1, 8), lines({kHelpHeader[0], kHelpHeader[1], "", "ADD    adds records",
                                           "  LIST, lists \"them\"", "", "END", "(COMMAND):"}))
        << s.screen_dump();
}

TEST(Help, TheShippedHelpFileFitsOneScreenWithItsHeaderAndThePrompt) {
    std::ifstream in(TALLYBOX_SOURCE_DIR "/TALLYBOX.HLP", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    auto s = at_prompt();
    s.file("TALLYBOX.HLP", bytes).type("HELP\r");
    // Each line end should cost exactly one row below the three header rows: a file with 20 of
    // them puts the prompt on row 24. A wrapped line would push the prompt further down, and
    // scrolling would take the header off row 1.
    int lines_of_file = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_EQ(s.screen_line(1), kHelpHeader[0]) << s.screen_dump();
    EXPECT_TRUE(s.screen_line(4).starts_with("ADD (A)")) << s.screen_dump();
    EXPECT_EQ(s.screen_line(4 + lines_of_file), "(COMMAND):") << "no line is wider than the screen\n" << s.screen_dump();
}

TEST(Help, WithoutAHelpFileSaysSoEveryTime) {
    auto s = at_prompt();
    // The bare prompt on row 7 belongs to the second HELP. Had the screen not been cleared, the
    // first prompt would still stand there with the typed command after it.
    s.type("HELP\r").type("HELP\r");
    std::vector<std::string> expected = kHelpHeader;
    expected.insert(expected.end(), kMissingHelp.begin(), kMissingHelp.end());
    expected.push_back("(COMMAND):");
    EXPECT_EQ(s.screen_lines(1, 7), expected) << s.screen_dump();
    EXPECT_FALSE(s.ended());
}

TEST(Help, AnEmptyHelpFileShowsOnlyTheHeader) {
    auto s = at_prompt();
    // A file that holds nothing before its end mark still counts as found, so the missing-file
    // message must not appear.
    s.file("TALLYBOX.HLP", "\x1a").type("HELP\r");
    EXPECT_EQ(s.screen_lines(1, 4), lines({kHelpHeader[0], kHelpHeader[1], "", "(COMMAND):"})) << s.screen_dump();
}

// Calls show_help without the command loop, so nothing clears the screen between calls. The test
// does it itself to bring the header back to row 1 and the first line of help to row 4.
TEST(Help, FallsBackOnTheInstalledCopyOnlyWhenTheFolderHasNone) {
    TestConsole c(typed("HELP\r"));
    c.files.files["/opt/tb/share/tallybox/TALLYBOX.HLP"] = "INSTALLED\r\n\x1a";
    c.session.installed_help_file = "/opt/tb/share/tallybox/TALLYBOX.HLP";
    show_help(c.session);
    EXPECT_EQ(c.line(4), "INSTALLED");

    c.console.clear_screen();
    // The installed copy is still in place here, so this shows that the local file wins when both
    // exist.
    c.files.files["TALLYBOX.HLP"] = "LOCAL\r\n";
    show_help(c.session);
    EXPECT_EQ(c.line(4), "LOCAL");

    c.console.clear_screen();
    // Removes both copies while installed_help_file keeps its path. A path that leads to no file
    // must end in the same message as no path at all.
    c.files.files.clear();
    show_help(c.session);
    EXPECT_EQ(c.line(4), kMissingHelp[0]);
}

TEST(Help, AFailureAfterHelpIsNeverTheMissingHelpMessage) {
    auto s = at_prompt();
    // HELP runs first, without a help file, so its failed lookup is already behind the session
    // when the write fails. SAVE must then report its own error and not repeat the earlier
    // message.
    s.type("HELP\r").failing_writes(error::DiskFull).type("SAVE\r").type("F\r");
    EXPECT_EQ(s.screen_lines(1, 3), lines({"Enter FILENAME for FILE being SAVED F", "** FILE NOT SAVED: Disk full **",
                                           "(COMMAND):"}))
        << s.screen_dump();
}

TEST(Free, ReportsFreeBytesRecordsAndTheClock) {
    auto s = at_prompt();
    s.type("FREE\r");
    // Read after FREE has run and compared with what it printed, so the test holds no fixed byte
    // count. The number is printed with a blank on either side, which gives two blanks before
    // "bytes".
    std::size_t free = free_text_bytes(s.session());
    EXPECT_EQ(s.screen_lines(1, 7),
              lines({"Displaying free MEMORY allocations:", "", " " + std::to_string(free) + "  bytes CHARACTER space,",
                     " 0 records used.", "12-22-2026    09:05:07", "", "(COMMAND):"}))
        << s.screen_dump();
}

TEST(Free, CountsTheBytesOfTheTextsInUse) {
    TestConsole c;
    std::size_t empty = free_text_bytes(c.session);
    EXPECT_EQ(empty, kTextStoreSize);
    c.session.store.records[1] = "SMITH~42~";
    c.session.store.file_title = "MY FRIENDS";
    c.kb().set_function_key(1, "1");
    // 9 for the record with both its separators, 10 for the title and 1 for the function key text:
    // 20 bytes less than the empty store.
    EXPECT_EQ(free_text_bytes(c.session), empty - 9 - 10 - 1);
}

TEST(Free, AFullFileLeavesRoomToSpare) {
    TestConsole c;
    Store& st = c.session.store;
    st.file_title = std::string(255, 'T');
    st.file_name = std::string(255, 'N');
    st.record_count = kRecordLimit;
    for (std::string& record : st.records) record = std::string(kMaxRecordLength, 'R');
    for (int j = 1; j <= kMaxFields; ++j) {
        // The type suffix comes on top of the 255 characters, so each definition takes 257 bytes.
        // Together with full records, values, names and function keys this loads all the kinds of
        // text the test sets at once.
        st.field_definitions[static_cast<std::size_t>(j)] = std::string(255, 'D') + ",A";
        st.field_values[static_cast<std::size_t>(j)] = std::string(255, 'V');
    }
    for (int n = 1; n <= 10; ++n) c.kb().set_function_key(n, std::string(255, 'K'));
    EXPECT_GT(free_text_bytes(c.session), 10000u);
}

}  // namespace
}  // namespace tallybox::testing
