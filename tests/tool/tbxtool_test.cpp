// The installed program itself: its words and exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tool_run.h"

namespace tallybox::testing {
namespace {

struct BinaryRun {
    int status;
    std::string out;
};

// Runs the program with args in the folder dir (the test's own when empty).
BinaryRun run_binary(const std::string& args, const std::string& dir = "") {
    std::string command =
        (dir.empty() ? "" : "cd '" + dir + "' && ") + "'" + TBXTOOL_BINARY + "' " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Tbxtool, HelpForTheProgramAndEachCommand) {
    BinaryRun help = run_binary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tbxtool COMMAND"), std::string::npos);
    for (std::string command : {"check", "export", "import"}) {
        BinaryRun r = run_binary(command + " --help");
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.out.find("Usage: tbxtool " + command), std::string::npos) << r.out;
    }
    EXPECT_EQ(run_binary("").status, 2);
    EXPECT_EQ(run_binary("frobnicate").status, 2);
    BinaryRun version = run_binary("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tbxtool " TALLYBOX_VERSION "\n");
}

TEST(Tbxtool, ReadsAndWritesFilesOfTheCurrentDirectory) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    BinaryRun r = run_binary("export FRIENDS.TBX --format tsv", folder.dir.path().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "NAME\tAGE\nSMITH\t42\nJONES\t37\n");
    EXPECT_EQ(run_binary("check FRIENDS.TBX", folder.dir.path().string()).status, 0);
    EXPECT_EQ(run_binary("check FRIENDS.TBX").status, 2) << "no such file in the test's own folder";
    EXPECT_EQ(run_binary("export FRIENDS.TBX > /dev/full", folder.dir.path().string()).status, 2)
        << "an output that cannot be written is no success";
}

}  // namespace
}  // namespace tallybox::testing
