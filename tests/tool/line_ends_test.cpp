// Data files whose lines end in a line feed alone, all or some of them,
// through every command: the same data as the file the program saved.

#include <gtest/gtest.h>

#include <string>

#include "support/line_ends.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

TEST(LineEnds, EveryCommandReadsAFileOfLineFeedsAloneAsTheSavedOne) {
    for (bool mixed : {false, true}) {
        SCOPED_TRACE(mixed ? "mixed line ends" : "line feeds alone");
        // The same name in two folders, so that every output can be the same.
        ToolFolder saved, unix_file;
        saved.dir.put("FRIENDS.TBX", kFriendsFile);
        unix_file.dir.put("FRIENDS.TBX", lines_ending_in_lf(kFriendsFile, mixed));

        ToolResult check = unix_file.run({"check", "FRIENDS.TBX"});
        EXPECT_EQ(check.status, 0);
        const std::string warning = "FRIENDS.TBX:1: warning: the line ends in a line feed without a carriage return; " +
                                    std::string(mixed ? "3" : "5") + " lines end so\n";
        EXPECT_EQ(check.out, warning);

        for (std::string format : {"csv", "tsv", "json", "sql"}) {
            ToolResult r = unix_file.run({"export", "FRIENDS.TBX", "--format", format});
            EXPECT_EQ(r.status, 0) << format;
            EXPECT_EQ(r.err, warning) << format;
            EXPECT_EQ(r.out, saved.run({"export", "FRIENDS.TBX", "--format", format}).out) << format;
        }
        ASSERT_EQ(unix_file.run({"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "f.db"}).status, 0);
        ASSERT_EQ(saved.run({"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "f.db"}).status, 0);
        EXPECT_EQ(unix_file.dir.get("f.db"), saved.dir.get("f.db"));

        unix_file.dir.put("friends.csv", unix_file.run({"export", "FRIENDS.TBX"}).out);
        ASSERT_EQ(unix_file.run({"import", "friends.csv", "-o", "COPY.TBX", "--types", "A,N", "--title", "MY FRIENDS"})
                      .status,
                  0);
        std::string expected = kFriendsFile;
        expected.replace(0, 11, "COPY.TBX");
        EXPECT_EQ(unix_file.dir.get("COPY.TBX"), expected) << "written with CR LF again";
    }
}

}  // namespace
}  // namespace tallybox::testing
