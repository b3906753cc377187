// The installed program itself: its words and exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tool_run.h"

namespace tallybox::testing {
namespace {

// Tests the command-line program by two routes. run_binary starts the built executable through a
// shell and keeps its exit status and standard output, which suits help texts, the version and the
// current directory. ToolFolder::run calls the commands inside the test process and also keeps the
// error text, so the tests of exact messages use it. Each test that needs data files puts them in
// a fresh ToolFolder first, and both routes can work on that folder.
struct BinaryRun {
    int status;
    std::string out;
};

// Runs the program with args in the folder dir (the test's own when empty).
BinaryRun run_binary(const std::string& args, const std::string& dir = "") {
    // The cd runs in the same shell as the program, so relative names in args resolve in dir. args
    // stays unquoted: the shell splits it into words and obeys any redirection in it.
    std::string command =
        (dir.empty() ? "" : "cd '" + dir + "' && ") + "'" + TBXTOOL_BINARY + "' " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    // No expected status is -1, so a pipe that cannot be opened fails the caller's check.
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose waits for the shell and returns a wait status, not the exit code; on Linux an exit
    // with 2 arrives as 512, and WEXITSTATUS turns it back into 2.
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
    // The literals join at compile time, so TALLYBOX_VERSION must be defined as a quoted string.
    EXPECT_EQ(version.out, "tbxtool " TALLYBOX_VERSION "\n");
}

TEST(Tbxtool, ReadsAndWritesFilesOfTheCurrentDirectory) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    BinaryRun r = run_binary("export FRIENDS.TBX --format tsv", folder.dir.path().string());
    EXPECT_EQ(r.status, 0);
    // The padding of the heading "NAME      " and the column types A and N are gone, and rows end
    // in a line feed alone.
    EXPECT_EQ(r.out, "NAME\tAGE\nSMITH\t42\nJONES\t37\n");
    EXPECT_EQ(run_binary("check FRIENDS.TBX", folder.dir.path().string()).status, 0);
    // The same words without the folder must fail, which shows that the success above came from
    // the cd.
    EXPECT_EQ(run_binary("check FRIENDS.TBX").status, 2) << "no such file in the test's own folder";
    // /dev/full opens normally but refuses written data with "no space left", so the program has
    // to notice a failed write, not just a failed open.
    EXPECT_EQ(run_binary("export FRIENDS.TBX > /dev/full", folder.dir.path().string()).status, 2)
        << "an output that cannot be written is no success";
}

// Wrong words get one line, which says where the usage is told, and the
// exit status of a command that cannot run.
TEST(Tbxtool, WrongWordsGetOneLineForEveryCommand) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    const std::pair<tool::Words, std::string> cases[] = {
        {{"check"}, "tbxtool check: no data file named; see tbxtool check --help\n"},
        {{"export", "FRIENDS.TBX", "--colour"}, "tbxtool export: unknown option --colour; see tbxtool export --help\n"},
        {{"import", "rows.csv"}, "tbxtool import: name the new data file with -o NEW.TBX; see tbxtool import --help\n"},
        {{"labels", "FRIENDS.TBX", "--lines", "0", "--text"},
         "tbxtool labels: --lines takes a number from 1 to 21, not \"0\"; see tbxtool labels --help\n"},
    };
    // The whole error text is compared, so a second line or a changed word fails the case.
    for (const auto& [words, err] : cases) {
        ToolResult r = folder.run(words);
        EXPECT_EQ(r.status, 2) << err;
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.out, "");
    }
}

// A path that names no usable file gets the system's own words, for input
// and output alike.
TEST(Tbxtool, BadPathsAreToldInTheSystemsWords) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    folder.dir.put("rows.csv", "NAME\r\nSMITH\r\n");
    folder.dir.put("LOCKED.TBX", kFriendsFile);
    std::filesystem::create_directory(folder.dir.path() / "adir");
    std::filesystem::permissions(folder.dir.path() / "LOCKED.TBX", std::filesystem::perms::none);
    // The status is kept per case because it differs: refusing to replace an existing file gives
    // 1, a path that cannot be used gives 2.
    struct Case {
        tool::Words words;
        int status;
        std::string err;
    };
    // Messages repeat the path as typed, so "adir/" keeps its slash.
    std::vector<Case> cases = {
        {{"check", "adir"}, 2, "tbxtool: adir: Is a directory\n"},
        {{"check", "adir/"}, 2, "tbxtool: adir/: Is a directory\n"},
        {{"check", "none/"}, 2, "tbxtool: none/: No such file or directory\n"},
        {{"export", "NONE.TBX"}, 2, "tbxtool: NONE.TBX: No such file or directory\n"},
        {{"export", "none/F.TBX"}, 2, "tbxtool: none/F.TBX: No such file or directory\n"},
        {{"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "adir"}, 2, "tbxtool: adir: Is a directory\n"},
        {{"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "adir", "--force"}, 2,
         "tbxtool: adir: Is a directory\n"},
        {{"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "none/F.db"}, 2,
         "tbxtool: none/F.db: No such file or directory: the folder none does not exist\n"},
        {{"import", "rows.csv", "-o", "adir/"}, 2, "tbxtool: adir/: Is a directory\n"},
        {{"import", "adir", "-o", "NEW.TBX"}, 2, "tbxtool: adir: Is a directory\n"},
        {{"import", "rows.csv", "-o", "FRIENDS.TBX"}, 1,
         "tbxtool: FRIENDS.TBX: File exists (give --force to replace it)\n"},
    };
    // The superuser reads every file whatever its permissions.
    if (::geteuid() != 0) cases.push_back({{"check", "LOCKED.TBX"}, 2, "tbxtool: LOCKED.TBX: Permission denied\n"});
    // All cases share one folder, so a command that wrongly wrote a file could change the result
    // of a later case.
    for (const Case& c : cases) {
        ToolResult r = folder.run(c.words);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // The refused outputs, even with --force, must neither replace the folder nor leave a partial
    // file inside it.
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir.path() / "adir"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.dir.path() / "adir"));
}

}  // namespace
}  // namespace tallybox::testing
