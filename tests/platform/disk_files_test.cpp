/*
 * Runs DiskFiles against a real temporary folder, with TempDir preparing and inspecting the disk
 * independently of the class under test. Failures come from real conditions, such as permissions,
 * a pipe or a size limit, or from a hook that makes one step of a write fail; code_of turns them
 * into error codes to compare. The rule behind many of the tests is that a write either replaces
 * the file whole or leaves the old one, with no temporary file beside it.
 */
#include "platform/disk_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "console/failure.h"
#include "support/fakes.h"
#include "temp_dir.h"

namespace tallybox {
namespace {

using testing::as_ordinary_user;
using testing::code_of;
using testing::TempDir;

class DiskFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Members are built in the order they are declared, so dir must stay above files, which takes
    // its path.
    DiskFiles files{dir.path().string()};

    // Lists whatever stands in the folder, hidden names too, so a forgotten temporary file shows
    // up. Sorted, because a directory gives its names in no fixed order.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DiskFilesTest, WrittenBytesReadBackExactlyAndReplaceTheOldContent) {
    // The length is given because of the zero byte inside; without it the text would end after
    // REC.
    const std::string first("REC\0\x01\xB0\xFF\r\n", 9);
    files.write_file("DATA.TBX", first);
    EXPECT_EQ(files.read_file("DATA.TBX"), first);
    // Read around DiskFiles, so that a mistake made alike in writing and reading cannot cancel
    // itself out.
    EXPECT_EQ(dir.get("DATA.TBX"), first);

    // Shorter than before, so that any rest of the old content would show.
    files.write_file("DATA.TBX", "short");
    EXPECT_EQ(files.read_file("DATA.TBX"), "short");
    files.write_file("EMPTY.TBX", "");
    EXPECT_EQ(files.read_file("EMPTY.TBX"), "");
    EXPECT_EQ(entries(), (std::vector<std::string>{"DATA.TBX", "EMPTY.TBX"})) << "no temporary file is left";
}

TEST_F(DiskFilesTest, WritingANewFileNeverReplacesOne) {
    files.write_new_file("NEW.TBX", "first");
    EXPECT_EQ(dir.get("NEW.TBX"), "first");
    EXPECT_EQ(code_of([&] { files.write_new_file("NEW.TBX", "second"); }), error::FileAlreadyExists);
    EXPECT_EQ(dir.get("NEW.TBX"), "first");
    // The link points to a name that does not exist; a plain create through it would make that
    // file.
    ASSERT_EQ(::symlink("NOWHERE.TBX", dir.file("LINK.TBX").c_str()), 0);
    EXPECT_EQ(code_of([&] { files.write_new_file("LINK.TBX", "x"); }), error::FileAlreadyExists)
        << "a dangling link is a name taken too";
    EXPECT_FALSE(dir.exists("NOWHERE.TBX"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"LINK.TBX", "NEW.TBX"})) << "no temporary file is left";
}

TEST_F(DiskFilesTest, LargeFileReadsWhole) {
    std::string big(300000, 'x');
    // The changing bytes let a lost or swapped block show, which in a plain run of x would go
    // unnoticed.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    files.write_file("BIG.TBX", big);
    EXPECT_EQ(files.read_file("BIG.TBX"), big);
}

TEST_F(DiskFilesTest, FileBeyondTheReadLimitIsRefusedUnread) {
    // Sparse, so that the huge file costs no disk; reading it would cost memory.
    for (std::size_t size : {DiskFiles::kReadLimit + 1, std::size_t{1} << 33}) {
        // The second size is 8 GiB, which would turn into 0 if it were ever cut to 32 bits.
        dir.put("HUGE.TBX", "");
        std::filesystem::resize_file(dir.file("HUGE.TBX"), size);
        EXPECT_EQ(code_of([&] { files.read_file("HUGE.TBX"); }), error::OutOfStringSpace) << size;
    }
    std::filesystem::resize_file(dir.file("HUGE.TBX"), DiskFiles::kReadLimit);
    EXPECT_EQ(files.read_file("HUGE.TBX").size(), DiskFiles::kReadLimit) << "the limit itself is read";
}

// Names are looked up exactly as given: DATA.TBX does not find data.tbx.
TEST_F(DiskFilesTest, RelativeNamesAreInsideTheFolderAndNamesKeepTheirCase) {
    dir.put("data.tbx", "lower");
    EXPECT_EQ(code_of([&] { files.read_file("DATA.TBX"); }), error::FileNotFound);
    EXPECT_EQ(files.read_file("data.tbx"), "lower");
}

TEST_F(DiskFilesTest, MissingFileIsFileNotFound) {
    EXPECT_EQ(code_of([&] { files.read_file("NONE.TBX"); }), error::FileNotFound);
}

TEST_F(DiskFilesTest, NameWithoutNamePartIsBadFileNumber) {
    // In each of these the last part is empty or has nothing in front of its first dot, even where
    // more text follows, as in .HIDDEN.TBX.
    for (std::string name : {"", ".TBX", ".", "..", "..TBX", ".HIDDEN.TBX", "SUB/", "SUB/.TBX", "B:.TBX"}) {
        EXPECT_EQ(code_of([&] { files.read_file(name); }), error::BadFileNumber) << '"' << name << '"';
        EXPECT_EQ(code_of([&] { files.write_file(name, "x"); }), error::BadFileNumber) << '"' << name << '"';
    }
    // The refused writes made nothing, not even the folder SUB.
    EXPECT_TRUE(entries().empty());
}

TEST_F(DiskFilesTest, WhatIsNoPlainFileIsAPathFileAccessError) {
    std::filesystem::create_directory(dir.path() / "FOLDER.TBX");
    // Opening a pipe for reading normally waits for a writer, so a plain open would hang the test
    // here.
    ASSERT_EQ(::mkfifo(dir.file("PIPE.TBX").c_str(), 0644), 0);
    EXPECT_EQ(code_of([&] { files.read_file("FOLDER.TBX"); }), error::PathFileAccessError);
    EXPECT_EQ(code_of([&] { files.read_file("PIPE.TBX"); }), error::PathFileAccessError) << "and does not hang";
    EXPECT_EQ(code_of([&] { files.write_file("FOLDER.TBX", "x"); }), error::PathFileAccessError);
    // On writing, a missing folder is an access error and not FileNotFound.
    EXPECT_EQ(code_of([&] { files.write_file("NOSUCH/A.TBX", "x"); }), error::PathFileAccessError);
    // A system call would stop at the zero byte and work on a file named A instead.
    EXPECT_EQ(code_of([&] { files.read_file(std::string("A\0B.TBX", 7)); }), error::PathFileAccessError);
}

TEST_F(DiskFilesTest, WritingThroughALinkKeepsTheLink) {
    dir.put("REAL.TBX", "old");
    std::filesystem::create_symlink("REAL.TBX", dir.path() / "LINK.TBX");
    // A rename onto the link's own name would put a plain file in its place, so the write has to
    // go to the link's target.
    files.write_file("LINK.TBX", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "LINK.TBX"));
    EXPECT_EQ(dir.get("REAL.TBX"), "new");
}

TEST_F(DiskFilesTest, ReplacingKeepsTheFileMode) {
    dir.put("MODE.TBX", "old");
    ::chmod(dir.file("MODE.TBX").c_str(), 0640);
    // The new content arrives in a new file renamed over the old one, so the mode survives only if
    // it is carried over.
    files.write_file("MODE.TBX", "new");
    struct stat st;
    ASSERT_EQ(::stat(dir.file("MODE.TBX").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The checks run as an ordinary user, because permission bits do not hold back root. That user
// must be able to enter the folder, hence its mode 0755.
TEST_F(DiskFilesTest, PermissionDeniedKeepsTheOldFile) {
    ::chmod(dir.path().c_str(), 0755);
    dir.put("SECRET.TBX", "hidden");
    ::chmod(dir.file("SECRET.TBX").c_str(), 0);
    // Everyone may write in this folder, and a rename needs no more than that. The read-only mode
    // of the file therefore has to be respected by the write itself.
    std::filesystem::create_directory(dir.path() / "open");
    dir.put("open/LOCKED.TBX", "old");
    ::chmod(dir.file("open/LOCKED.TBX").c_str(), 0444);
    ::chmod((dir.path() / "open").c_str(), 0777);
    // Here it is the other way round: the folder forbids new entries, so the write cannot even
    // begin.
    std::filesystem::create_directory(dir.path() / "closed");
    ::chmod((dir.path() / "closed").c_str(), 0555);

    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { files.read_file("SECRET.TBX"); }); }),
              error::PermissionDenied);
    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { files.write_file("closed/NEW.TBX", "x"); }); }),
              error::PermissionDenied);
    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { files.write_file("open/LOCKED.TBX", "new"); }); }),
              error::PermissionDenied);
    EXPECT_EQ(dir.get("open/LOCKED.TBX"), "old");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "closed"));
    // Only LOCKED.TBX is counted, so no temporary file stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "open"), {}), 1);
}

TEST_F(DiskFilesTest, ListsPlainFilesWithTheExtensionInAnyCaseInDirectoryOrder) {
    // What counts is the part after the last dot: G.OLD.TBX is listed and F.TBX.BAK is not. Names
    // that begin with a dot are left out.
    for (const char* name : {"A.TBX", "b.tbx", "C.TbX", "D.TXT", "E", "F.TBX.BAK", ".TBX", ".X.TBX", "G.OLD.TBX"})
        dir.put(name, "x");
    std::filesystem::create_directory(dir.path() / "H.TBX");
    // A link counts as what it leads to: this one reaches a plain file and is listed, the next
    // leads nowhere and is not.
    std::filesystem::create_symlink("A.TBX", dir.path() / "I.TBX");
    std::filesystem::create_symlink("NOWHERE", dir.path() / "J.TBX");

    std::vector<std::string> listed = files.list_files("TBX");

    std::vector<std::string> expected;  // in the order the directory gives them
    // The order depends on the file system and cannot be written down here, so it is read from the
    // directory itself. Nothing may change in the folder between the two readings.
    DIR* d = ::opendir(dir.path().c_str());
    ASSERT_NE(d, nullptr);
    const std::vector<std::string> wanted = {"A.TBX", "b.tbx", "C.TbX", "G.OLD.TBX", "I.TBX"};
    while (dirent* e = ::readdir(d))
        if (std::find(wanted.begin(), wanted.end(), e->d_name) != wanted.end()) expected.push_back(e->d_name);
    ::closedir(d);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(files.list_files("tbx"), expected);
    EXPECT_EQ(files.list_files("DOC"), std::vector<std::string>{});
}

TEST(DiskFiles, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    // The step that fails, the errno it fails with, and the error code the caller must see.
    struct Case {
        DiskFiles::Step step;
        int err;
        int code;
    };
    for (Case c : {Case{DiskFiles::Step::Write, ENOSPC, error::DiskFull},
                   Case{DiskFiles::Step::Flush, EIO, error::PathFileAccessError},
                   Case{DiskFiles::Step::Rename, EXDEV, error::PathFileAccessError}}) {
        TempDir dir;
        dir.put("DATA.TBX", "old content");
        ::chmod(dir.file("DATA.TBX").c_str(), 0600);
        // The hook is asked at each step: 0 lets it go ahead, any other value is the errno it
        // fails with.
        DiskFiles files(dir.path().string(), [&](DiskFiles::Step step) { return step == c.step ? c.err : 0; });
        EXPECT_EQ(code_of([&] { files.write_file("DATA.TBX", "new content"); }), c.code);
        // The same failure under a new name must leave no file at all, which the count below
        // confirms.
        EXPECT_EQ(code_of([&] { files.write_file("NEW.TBX", "new content"); }), c.code);
        EXPECT_EQ(dir.get("DATA.TBX"), "old content");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing else is left";
        struct stat st;
        ASSERT_EQ(::stat(dir.file("DATA.TBX").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Unlike write_new_file, which throws when the name is taken, create_file reports it by returning
// false.
TEST_F(DiskFilesTest, CreatingANewFileNeverTouchesWhatStandsUnderTheName) {
    dir.put("FILE.TBX", "old");
    std::filesystem::create_directory(dir.path() / "FOLDER.TBX");
    std::filesystem::create_symlink("FILE.TBX", dir.path() / "LINK.TBX");
    std::filesystem::create_symlink("NOWHERE.TBX", dir.path() / "DANGLING.TBX");
    for (const char* name : {"FILE.TBX", "FOLDER.TBX", "LINK.TBX", "DANGLING.TBX"})
        EXPECT_FALSE(files.create_file(name, "new")) << name;
    EXPECT_EQ(dir.get("FILE.TBX"), "old");
    EXPECT_FALSE(dir.exists("NOWHERE.TBX")) << "a dangling link is not followed";
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "FOLDER.TBX"));

    const std::string bytes("A\0B\r\n\x1a", 6);
    EXPECT_TRUE(files.create_file("NEW.TBX", bytes));
    EXPECT_EQ(dir.get("NEW.TBX"), bytes);
    EXPECT_FALSE(files.create_file("NEW.TBX", "again"));
    EXPECT_EQ(dir.get("NEW.TBX"), bytes);
}

TEST_F(DiskFilesTest, RemovesFilesAndTellsOneFileFromAnother) {
    dir.put("FILE.TBX", "x");
    std::filesystem::create_symlink("FILE.TBX", dir.path() / "LINK.TBX");
    dir.put("OTHER.TBX", "x");
    const std::string first = files.identity("FILE.TBX");
    EXPECT_FALSE(first.empty());
    // The identity belongs to the file and not to the spelling of its name, so another path or a
    // link gives the same one.
    EXPECT_EQ(files.identity("./FILE.TBX"), first);
    EXPECT_EQ(files.identity("LINK.TBX"), first);
    EXPECT_NE(files.identity("OTHER.TBX"), first) << "the same bytes are not the same file";
    EXPECT_EQ(files.identity("NOWHERE.TBX"), "");
    // The bytes are the same, but the write puts a new file in place of the old, and the identity
    // changes with it.
    files.write_file("FILE.TBX", "x");
    EXPECT_NE(files.identity("FILE.TBX"), first) << "a file written anew is another";
    files.remove_file("FILE.TBX");
    files.remove_file("FILE.TBX");  // nothing left to remove is no failure
    EXPECT_FALSE(dir.exists("FILE.TBX"));
}

TEST_F(DiskFilesTest, AFolderThatMayBeMadeIsMadeForTheFirstNewFile) {
    const std::string folder = dir.file("state/tallybox");
    // Without the third argument a missing folder is an error and is not made.
    DiskFiles refusing(folder);
    EXPECT_EQ(code_of([&] { refusing.create_file("RESCUE.TBX", "x"); }), error::PathFileAccessError);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Both levels are missing, state and the folder inside it, so making only the last one would
    // not be enough.
    DiskFiles making(folder, {}, DiskFiles::MissingFolder::Create);
    EXPECT_TRUE(making.create_file("RESCUE.TBX", "x"));
    EXPECT_EQ(dir.get("state/tallybox/RESCUE.TBX"), "x");
}

TEST_F(DiskFilesTest, ACreateThatFailsLeavesNoFile) {
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir.path() / "closed");
    ::chmod((dir.path() / "closed").c_str(), 0555);
    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { files.create_file("closed/NEW.TBX", "x"); }); }),
              error::PermissionDenied);
    EXPECT_EQ(code_of([&] { files.create_file("NOSUCH/NEW.TBX", "x"); }), error::PathFileAccessError);
    EXPECT_EQ(code_of([&] { files.create_file(".TBX", "x"); }), error::BadFileNumber);

    // A write cut short (here by a file-size limit, as a full disk would)
    // takes the half-written file away again.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child process, as it could not be lifted again for the tests that
    // follow. Ignoring SIGXFSZ makes the write fail with an error instead of killing the child.
    // The child leaves by _exit, which runs no destructors, so the temporary folder stays for the
    // parent to inspect.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes are allowed and 100 are written, so the file exists and is partly filled when
        // the write fails.
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(code_of([&] { files.create_file("BIG.TBX", std::string(100, 'x')); }));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The exit status carries the code of the failure; 0 would mean that the create went through.
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_FALSE(dir.exists("BIG.TBX"));
    EXPECT_EQ(entries(), std::vector<std::string>{"closed"});
}

TEST(DiskFiles, MissingFolderCannotBeListed) {
    DiskFiles files("/nonexistent-tallybox-folder");
    // A folder that cannot be read must not pass for an empty one.
    EXPECT_EQ(code_of([&] { files.list_files("TBX"); }), error::PathFileAccessError);
}

}  // namespace
}  // namespace tallybox
