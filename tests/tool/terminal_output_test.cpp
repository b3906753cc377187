// What a terminal is shown: no control byte of a data file, a file name or
// a word, while a file or a pipe gets every byte as it is.

#include <gtest/gtest.h>

#include "tool_run.h"

namespace tallybox::testing {
namespace {

// A record holding ESC [ 2 J (clear the screen) and ESC ] 0 ... BEL (set
// the window title), in a file whose name holds them too.
const std::string kName = "A\x1b]0;T\x07.TBX";
const std::string kFile =
    "F.TBX,T\r\n 1  2  10 \r\n\"NAME      ,A~CITY      ,A~\"\r\n\"\x1b[2JM\x81LLER~\x1b]0;X\x07~\"\r\n\x1a";

TEST(TbxtoolTerminal, LabelsShowTheGlyphsOnATerminalAndThePrinterBytesElsewhere) {
    ToolFolder folder;
    folder.dir.put("E.TBX", kFile);
    const tool::Words words = {"labels", "E.TBX", "--lines", "2", "--text"};
    ToolResult shown = folder.run(words, {true, true});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "\u2190[2JM\u00FCLLER\r\n\u2190]0;X\u2022\r\n\r\n\r\n");
    ToolResult piped = folder.run(words);
    EXPECT_EQ(piped.out, "\x1b[2JM\x81LLER\r\n\x1b]0;X\x07\r\n\r\n\r\n");
}

TEST(TbxtoolTerminal, MessagesNamingFilesAndWordsAreEscapedOnATerminal) {
    ToolFolder folder;
    folder.dir.put(kName, "broken");
    struct Case {
        tool::Words words;
        std::string out, err;  // as the terminal shows them
    };
    const std::string escaped = "A\\x1b]0;T\\x07.TBX";
    const Case cases[] = {
        {{"check", kName}, escaped + ":1: warning: the last line has no line end (carriage return and line feed)\n",
         ""},
        {{"export", kName + "X"}, "", "tbxtool: " + escaped + "X: No such file or directory\n"},
        {{"export", kName, "--format", "\x1b[2J"}, "",
         "tbxtool export: unknown format \\x1b[2J; see tbxtool export --help\n"},
        {{"labels", kName, "--lines", "1", "--text"}, "", "tbxtool labels: no labels made from " + escaped + "\n"},
    };
    for (const Case& c : cases) {
        ToolResult shown = folder.run(c.words, {true, true});
        EXPECT_TRUE(shown.out.starts_with(c.out)) << shown.out;
        EXPECT_TRUE(shown.err.ends_with(c.err)) << shown.err;
        EXPECT_EQ((shown.out + shown.err).find('\x1b'), std::string::npos);
        ToolResult piped = folder.run(c.words);
        EXPECT_NE((piped.out + piped.err).find('\x1b'), std::string::npos) << "a file or a pipe gets the name as it is";
    }
}

}  // namespace
}  // namespace tallybox::testing
