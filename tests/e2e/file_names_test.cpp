// File names in the system's own characters, in a real folder: what SAVE
// writes, what LOAD lists and finds, and what the command line reaches.

#include <filesystem>
#include <fstream>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

// One record under one field, which is why the tests wait for " 1 records used." The header says
// FRIENDS.TBX whatever name put() gives the file, so loading must work when the two differ.
const std::string kFriends =
    "FRIENDS.TBX,MY FRIENDS\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"SMITH~\"\r\n\x1a";

class FileNamesTest : public ProgramTest {
protected:
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program looks for it.
    void put(const std::string& name) const { std::ofstream(tmux.folder() + "/" + name, std::ios::binary) << kFriends; }
    bool exists(const std::string& name) const { return std::filesystem::exists(tmux.folder() + "/" + name); }
};

TEST_F(FileNamesTest, SaveWritesTheTypedNameAndLoadListsAndFindsTheFoldersNames) {
    put("caf\xC3\xA9.TBX");
    put("\xC3\x98ystein.TBX");  // a letter the code page lacks
    put("\xFF\xFE.TBX");        // bytes that are no UTF-8
    start();
    expect_start_up_screen();
    tmux.type("2");
    ASSERT_TRUE(tmux.wait_for_line("ENTER FILE NAME FOR INPUT:")) << tmux.screen_text();
    // Names are padded to eight columns by characters, not bytes: the four letters of caf\xC3\xA9
    // take five bytes and still get four blanks.
    EXPECT_GE(TmuxSession::line_index(tmux.screen(), "??      .TBX ?ystein .TBX caf\xC3\xA9    .TBX"), 0)
        << "shown in the listing's columns, never as raw bytes\n"
        << tmux.screen_text();
    tmux.type("caf\xC3\xA9", true);
    ASSERT_TRUE(tmux.wait_for_line(" 1 records used.")) << tmux.screen_text();
    save_as("\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(exists("\xC3\xA9t\xC3\xA9.TBX")) << "the name in the system's characters";
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");
}

TEST_F(FileNamesTest, TheCommandLineReachesANameThatCannotBeShownWhole) {
    put("\xFF\xFE.TBX");
    // The shell's printf makes the bytes FF and FE from octal 377 and 376, matching the name put()
    // wrote.
    start_with_arguments("\"$(printf '\\377\\376.TBX')\"");
    ASSERT_TRUE(tmux.wait_for_line(" 1 records used.")) << tmux.screen_text();
    save_as("COPY");
    EXPECT_TRUE(exists("COPY.TBX"));
    tmux.type("END", true);
    wait_for_exit();

    // Clears the first run's output, so that the message looked for below can only come from the
    // second.
    tmux.type("clear", true);
    // The single quotes keep the blanks within one argument.
    start_with_arguments("'no such caf\xC3\xA9'");
    wait_for_exit();
    EXPECT_EQ(exit_status(), "1");
    EXPECT_GE(TmuxSession::line_index(tmux.screen(), "tallybox: no such caf\xC3\xA9.TBX: No such file or directory"), 0)
        << "named in the system's characters\n"
        << tmux.screen_text();
}

}  // namespace
}  // namespace tallybox::e2e
