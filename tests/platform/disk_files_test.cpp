/*
 * Runs DiskFiles against a real temporary folder and checks what is on the disk afterwards as well
 * as what the calls report. Failures are compared as error codes obtained through code_of, and
 * permission cases go through as_ordinary_user, since root is not bound by mode bits. A recurring
 * check is that a write which fails leaves the old file whole and no temporary file beside it.
 * Where a hold, a lock or a resource limit has to be seen across processes, the test forks a child
 * and learns the outcome from its exit status or from the folder.
 */
#include "platform/disk_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "console/failure.h"
#include "support/fakes.h"
#include "temp_dir.h"

namespace tallybox {
namespace {

// A new file under a name that nothing takes yet, held as a rescue file is.
bool created(DiskFiles& files, const std::string& name, std::string_view bytes) {
    // Null means the name was taken; other failures arrive as errors. The returned hold is a
    // temporary, so it is dropped here and the file is no longer held when the function returns.
    return files.write_held_file(name, bytes, true) != nullptr;
}

using testing::as_ordinary_user;
using testing::code_of;
using testing::TempDir;

class DiskFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir because its initializer reads dir's path.
    DiskFiles files{dir.path().string()};

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        // Names that begin with a dot are included, so a forgotten temporary file shows up in the
        // comparisons. The iterator promises no order, hence the sort.
        for (auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DiskFilesTest, WrittenBytesReadBackExactlyAndReplaceTheOldContent) {
    // The length is spelled out because of the zero byte: without it the content would be just
    // "REC".
    const std::string first("REC\0\x01\xB0\xFF\r\n", 9);
    files.write_file("DATA.TBX", first);
    EXPECT_EQ(files.read_file("DATA.TBX"), first);
    EXPECT_EQ(dir.get("DATA.TBX"), first);

    // Five bytes over nine: a write in place that did not cut the file would leave the old tail
    // behind.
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
    // The target does not exist, so a check that follows links would take the name for free, and a
    // write through the link would make NOWHERE.TBX.
    ASSERT_EQ(::symlink("NOWHERE.TBX", dir.file("LINK.TBX").c_str()), 0);
    EXPECT_EQ(code_of([&] { files.write_new_file("LINK.TBX", "x"); }), error::FileAlreadyExists)
        << "a dangling link is a name taken too";
    EXPECT_FALSE(dir.exists("NOWHERE.TBX"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"LINK.TBX", "NEW.TBX"})) << "no temporary file is left";
}

TEST_F(DiskFilesTest, LargeFileReadsWhole) {
    std::string big(300000, 'x');
    // Every seventh byte gets the low byte of its position, so position 259 holds 3. The pattern
    // repeats only after 1792 bytes (7 times 256), so a 4096-byte block lost or read twice would
    // show.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    files.write_file("BIG.TBX", big);
    EXPECT_EQ(files.read_file("BIG.TBX"), big);
}

TEST_F(DiskFilesTest, FileBeyondTheReadLimitIsRefusedUnread) {
    // Sparse, so that the huge file costs no disk; reading it would cost memory.
    for (std::size_t size : {DiskFiles::kReadLimit + 1, std::size_t{1} << 33}) {
        dir.put("HUGE.TBX", "");
        // The second size is 8 GiB. Its low 32 bits are zero, so a size cut to 32 bits would look
        // like an empty file and pass the limit.
        std::filesystem::resize_file(dir.file("HUGE.TBX"), size);
        EXPECT_EQ(code_of([&] { files.read_file("HUGE.TBX"); }), error::OutOfStringSpace) << size;
    }
    std::filesystem::resize_file(dir.file("HUGE.TBX"), DiskFiles::kReadLimit);
    EXPECT_EQ(files.read_file("HUGE.TBX").size(), DiskFiles::kReadLimit) << "the limit itself is read";
}

TEST_F(DiskFilesTest, RelativeNamesAreInsideTheFolderAndNamesKeepTheirCase) {
    // This relies on a file system that tells upper from lower case.
    dir.put("data.tbx", "lower");
    EXPECT_EQ(code_of([&] { files.read_file("DATA.TBX"); }), error::FileNotFound);
    EXPECT_EQ(files.read_file("data.tbx"), "lower");
}

TEST_F(DiskFilesTest, MissingFileIsFileNotFound) {
    EXPECT_EQ(code_of([&] { files.read_file("NONE.TBX"); }), error::FileNotFound);
}

TEST_F(DiskFilesTest, NameWithoutNamePartIsBadFileNumber) {
    // The last part of each name is empty or begins with a dot, and a colon ends a part as a slash
    // does. SUB does not exist, yet the write reports BadFileNumber and not the
    // PathFileAccessError of a missing folder, so the name is judged first.
    for (std::string name : {"", ".TBX", ".", "..", "..TBX", ".HIDDEN.TBX", "SUB/", "SUB/.TBX", "B:.TBX"}) {
        EXPECT_EQ(code_of([&] { files.read_file(name); }), error::BadFileNumber) << '"' << name << '"';
        EXPECT_EQ(code_of([&] { files.write_file(name, "x"); }), error::BadFileNumber) << '"' << name << '"';
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(DiskFilesTest, WhatIsNoPlainFileIsAPathFileAccessError) {
    std::filesystem::create_directory(dir.path() / "FOLDER.TBX");
    // No process writes to this pipe, so an ordinary blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(dir.file("PIPE.TBX").c_str(), 0644), 0);
    EXPECT_EQ(code_of([&] { files.read_file("FOLDER.TBX"); }), error::PathFileAccessError);
    EXPECT_EQ(code_of([&] { files.read_file("PIPE.TBX"); }), error::PathFileAccessError) << "and does not hang";
    EXPECT_EQ(code_of([&] { files.write_file("FOLDER.TBX", "x"); }), error::PathFileAccessError);
    EXPECT_EQ(code_of([&] { files.write_file("NOSUCH/A.TBX", "x"); }), error::PathFileAccessError);
    // Passed on as a C string, these seven bytes would end at the zero and mean a file called "A".
    EXPECT_EQ(code_of([&] { files.read_file(std::string("A\0B.TBX", 7)); }), error::PathFileAccessError);
}

TEST_F(DiskFilesTest, WritingThroughALinkKeepsTheLink) {
    dir.put("REAL.TBX", "old");
    std::filesystem::create_symlink("REAL.TBX", dir.path() / "LINK.TBX");
    // Renaming a new file onto LINK.TBX would put a plain file where the link stood, so the write
    // has to go to the link's target.
    files.write_file("LINK.TBX", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "LINK.TBX"));
    EXPECT_EQ(dir.get("REAL.TBX"), "new");
}

TEST_F(DiskFilesTest, ReplacingKeepsTheFileMode) {
    dir.put("MODE.TBX", "old");
    ::chmod(dir.file("MODE.TBX").c_str(), 0640);
    // The new content arrives in a new file, as the stamp test below shows, so the old mode has to
    // be carried over to it.
    files.write_file("MODE.TBX", "new");
    struct stat st;
    ASSERT_EQ(::stat(dir.file("MODE.TBX").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The temporary folder is opened to 0755 first, so that the ordinary user gets as far as the file
// or folder being tested and the refusal comes from there.
TEST_F(DiskFilesTest, PermissionDeniedKeepsTheOldFile) {
    ::chmod(dir.path().c_str(), 0755);
    dir.put("SECRET.TBX", "hidden");
    ::chmod(dir.file("SECRET.TBX").c_str(), 0);
    // Anyone may rename entries in this folder, so replacing LOCKED.TBX would succeed although the
    // file is read-only. The write has to heed the file's own mode.
    std::filesystem::create_directory(dir.path() / "open");
    dir.put("open/LOCKED.TBX", "old");
    ::chmod(dir.file("open/LOCKED.TBX").c_str(), 0444);
    ::chmod((dir.path() / "open").c_str(), 0777);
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
    // A temporary file could have been made in this folder before the refusal; a count of one
    // shows that none stayed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "open"), {}), 1);
}

TEST_F(DiskFilesTest, ListsPlainFilesWithTheExtensionInAnyCaseInDirectoryOrder) {
    for (const char* name : {"A.TBX", "b.tbx", "C.TbX", "D.TXT", "E", "F.TBX.BAK", ".TBX", ".X.TBX", "G.OLD.TBX"})
        dir.put(name, "x");
    std::filesystem::create_directory(dir.path() / "H.TBX");
    std::filesystem::create_symlink("A.TBX", dir.path() / "I.TBX");
    std::filesystem::create_symlink("NOWHERE", dir.path() / "J.TBX");

    std::vector<std::string> listed = files.list_files("TBX");

    std::vector<std::string> expected;  // in the order the directory gives them
    DIR* d = ::opendir(dir.path().c_str());
    ASSERT_NE(d, nullptr);
    const std::vector<std::string> wanted = {"A.TBX", "b.tbx", "C.TbX", "G.OLD.TBX", "I.TBX"};
    // The order is the file system's own, so the test reads it with readdir instead of assuming
    // one. The folder must not change between the two readings.
    while (dirent* e = ::readdir(d))
        if (std::find(wanted.begin(), wanted.end(), e->d_name) != wanted.end()) expected.push_back(e->d_name);
    ::closedir(d);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(files.list_files("tbx"), expected);
    EXPECT_EQ(files.list_files("DOC"), std::vector<std::string>{});
}

TEST(DiskFiles, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        DiskFiles::Step step;
        int err;
        int code;
    };
    // A full disk has an error code of its own; the other two errno values come out as the general
    // access error.
    for (Case c : {Case{DiskFiles::Step::Write, ENOSPC, error::DiskFull},
                   Case{DiskFiles::Step::Flush, EIO, error::PathFileAccessError},
                   Case{DiskFiles::Step::Rename, EXDEV, error::PathFileAccessError}}) {
        TempDir dir;
        dir.put("DATA.TBX", "old content");
        ::chmod(dir.file("DATA.TBX").c_str(), 0600);
        // The function is asked at the steps of a write. Zero lets the step go on, and another
        // value makes it fail with that errno. In the Rename case the content is written and
        // flushed, and only the last step fails.
        DiskFiles files(dir.path().string(), [&](DiskFiles::Step step) { return step == c.step ? c.err : 0; });
        EXPECT_EQ(code_of([&] { files.write_file("DATA.TBX", "new content"); }), c.code);
        // Under a free name there is no old file to keep, so nothing at all may remain. That is
        // why the count below is one, DATA.TBX alone.
        EXPECT_EQ(code_of([&] { files.write_file("NEW.TBX", "new content"); }), c.code);
        EXPECT_EQ(dir.get("DATA.TBX"), "old content");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing else is left";
        struct stat st;
        ASSERT_EQ(::stat(dir.file("DATA.TBX").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(DiskFilesTest, CreatingANewFileNeverTouchesWhatStandsUnderTheName) {
    dir.put("FILE.TBX", "old");
    std::filesystem::create_directory(dir.path() / "FOLDER.TBX");
    std::filesystem::create_symlink("FILE.TBX", dir.path() / "LINK.TBX");
    std::filesystem::create_symlink("NOWHERE.TBX", dir.path() / "DANGLING.TBX");
    for (const char* name : {"FILE.TBX", "FOLDER.TBX", "LINK.TBX", "DANGLING.TBX"})
        EXPECT_FALSE(created(files, name, "new")) << name;
    // LINK.TBX points to this file, so its content also shows that the create did not write
    // through the link.
    EXPECT_EQ(dir.get("FILE.TBX"), "old");
    EXPECT_FALSE(dir.exists("NOWHERE.TBX")) << "a dangling link is not followed";
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "FOLDER.TBX"));

    const std::string bytes("A\0B\r\n\x1a", 6);
    EXPECT_TRUE(created(files, "NEW.TBX", bytes));
    EXPECT_EQ(dir.get("NEW.TBX"), bytes);
    EXPECT_FALSE(created(files, "NEW.TBX", "again"));
    EXPECT_EQ(dir.get("NEW.TBX"), bytes);
}

TEST_F(DiskFilesTest, RemovesFilesAndTellsOneFileFromAnother) {
    dir.put("FILE.TBX", "x");
    std::filesystem::create_symlink("FILE.TBX", dir.path() / "LINK.TBX");
    dir.put("OTHER.TBX", "x");
    // A stamp says which file a name leads to, not what the file holds: another spelling of the
    // path and a link give the same stamp.
    const std::string first = files.file_stamp("FILE.TBX");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(files.file_stamp("./FILE.TBX"), first);
    EXPECT_EQ(files.file_stamp("LINK.TBX"), first);
    EXPECT_NE(files.file_stamp("OTHER.TBX"), first) << "the same bytes are not the same file";
    EXPECT_EQ(files.file_stamp("NOWHERE.TBX"), "");
    // The same byte is written again, so a stamp taken from the content would not change here.
    files.write_file("FILE.TBX", "x");
    EXPECT_NE(files.file_stamp("FILE.TBX"), first) << "a file written anew is another";
    files.remove_file("FILE.TBX");
    files.remove_file("FILE.TBX");  // nothing left to remove is no failure
    EXPECT_FALSE(dir.exists("FILE.TBX"));
}

TEST_F(DiskFilesTest, AFolderThatMayBeMadeIsMadeForTheFirstNewFile) {
    // Neither state nor tallybox exists yet, so two levels have to be made.
    const std::string folder = dir.file("state/tallybox");
    // Without MissingFolder::Create a missing folder is an error and stays missing.
    DiskFiles refusing(folder);
    EXPECT_EQ(code_of([&] { created(refusing, "RESCUE.TBX", "x"); }), error::PathFileAccessError);
    EXPECT_FALSE(std::filesystem::exists(folder));
    DiskFiles making(folder, {}, DiskFiles::MissingFolder::Create);
    EXPECT_TRUE(created(making, "RESCUE.TBX", "x"));
    EXPECT_EQ(dir.get("state/tallybox/RESCUE.TBX"), "x");
}

TEST_F(DiskFilesTest, ACreateThatFailsLeavesNoFile) {
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir.path() / "closed");
    ::chmod((dir.path() / "closed").c_str(), 0555);
    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { created(files, "closed/NEW.TBX", "x"); }); }),
              error::PermissionDenied);
    EXPECT_EQ(code_of([&] { created(files, "NOSUCH/NEW.TBX", "x"); }), error::PathFileAccessError);
    EXPECT_EQ(code_of([&] { created(files, ".TBX", "x"); }), error::BadFileNumber);

    // A write cut short (here by a file-size limit, as a full disk would)
    // takes the half-written file away again.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because it binds the whole process, and a lowered hard limit
    // cannot be raised again without privilege. With SIGXFSZ ignored, going past the limit makes
    // the write fail instead of killing the child: 10 of the 100 bytes fit, then the write gets
    // EFBIG.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(code_of([&] { created(files, "BIG.TBX", std::string(100, 'x')); }));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The error code travels as the exit status, of which only the low eight bits arrive, so the
    // test asks no more than that it is not zero.
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_FALSE(dir.exists("BIG.TBX"));
    EXPECT_EQ(entries(), std::vector<std::string>{"closed"});
}

// A folder not made yet holds no file; one that may not be read fails.
TEST_F(DiskFilesTest, AMissingFolderHoldsNoFileAndAClosedOneCannotBeListed) {
    EXPECT_EQ(DiskFiles("/nonexistent-tallybox-folder").list_files("TBX"), std::vector<std::string>{});
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir.path() / "closed");
    dir.put("closed/F.TBX", "x");
    ::chmod((dir.path() / "closed").c_str(), 0);
    // list_files takes only an extension and looks in the object's own folder, so the closed
    // folder needs a DiskFiles of its own.
    DiskFiles closed(dir.file("closed"));
    EXPECT_EQ(as_ordinary_user([&] { return code_of([&] { closed.list_files("TBX"); }); }), error::PermissionDenied);
    ::chmod((dir.path() / "closed").c_str(), 0755);
}

// The mode bits of a file or folder.
mode_t mode_of(const std::string& path) {
    // Zeroed, so that a path stat cannot reach gives mode 0 and fails the comparison instead of
    // leaving chance bits.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Sets the umask for a scope.
struct Umask {
    // umask() sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, so without the restore it would reach later tests.
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST_F(DiskFilesTest, AHeldFileIsItsOwnersAloneAndHeldUntilTheHoldIsDropped) {
    // Mask 0 strips nothing and 0777 strips everything: a file opened with 0600 would end up with
    // mode 0 under it. The same 0600 under all three shows that the result does not depend on the
    // mask.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0777}}) {
        Umask umask(mask);
        std::unique_ptr<FileHold> hold = files.write_held_file("RESCUE.TBX", "one", true);
        ASSERT_TRUE(hold);
        EXPECT_EQ(mode_of(dir.file("RESCUE.TBX")), 0600u) << "umask " << mask;
        EXPECT_TRUE(files.held("RESCUE.TBX"));
        // Written anew, the new file is held before it takes the name.
        hold = files.write_held_file("RESCUE.TBX", "two", false);
        // The assignment has just dropped the first hold. It belonged to the replaced file, so the
        // new file under the same name must still be held.
        EXPECT_TRUE(files.held("RESCUE.TBX"));
        EXPECT_EQ(mode_of(dir.file("RESCUE.TBX")), 0600u);
        EXPECT_EQ(dir.get("RESCUE.TBX"), "two");
        hold.reset();
        EXPECT_FALSE(files.held("RESCUE.TBX"));
        // The next round asks for a free name again and would get null if the file were still
        // there.
        files.remove_file("RESCUE.TBX");
    }
    EXPECT_FALSE(files.held("NOWHERE.TBX"));
    // Another process sees the hold as well: it is the file's, not the process's.
    std::unique_ptr<FileHold> hold = files.write_held_file("HELD.TBX", "x", true);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child asks through a DiskFiles of its own and answers with its exit status, 0 for held,
    // because a failed EXPECT in the child would not reach the parent. ::_exit leaves without
    // running the destructors of the copied fixture.
    if (child == 0) ::_exit(DiskFiles(dir.path().string()).held("HELD.TBX") ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(DiskFilesTest, AFolderMadeForFilesIsItsOwnersAloneWhateverTheUmask) {
    Umask umask(0);
    const std::string folder = dir.file("home/.local/state/tallybox");
    DiskFiles making(folder, {}, DiskFiles::MissingFolder::Create);
    ASSERT_TRUE(created(making, "RESCUE.TBX", "x"));
    // Every level that was made is checked, not just the last: a parent left open to others would
    // show here.
    for (const char* made : {"home", "home/.local", "home/.local/state", "home/.local/state/tallybox"})
        EXPECT_EQ(mode_of(dir.file(made)), 0700u) << made;
    EXPECT_EQ(mode_of(dir.file("home/.local/state/tallybox/RESCUE.TBX")), 0600u);
}

TEST_F(DiskFilesTest, ASavedFileKeepsTheOneItReplacedAsItsBackup) {
    // The first save finds no file to keep, so no backup appears.
    files.write_file_with_backup("F.TBX", "first", "F.BAK");
    EXPECT_FALSE(dir.exists("F.BAK")) << "nothing was replaced";
    ::chmod(dir.file("F.TBX").c_str(), 0640);
    files.write_file_with_backup("F.TBX", "second", "F.BAK");
    EXPECT_EQ(dir.get("F.TBX"), "second");
    EXPECT_EQ(dir.get("F.BAK"), "first");
    // The backup has the mode the replaced file was given above, not that of a new file.
    EXPECT_EQ(mode_of(dir.file("F.BAK")), 0640u);
    files.write_file_with_backup("F.TBX", "third", "F.BAK");
    EXPECT_EQ(dir.get("F.BAK"), "second") << "one generation";
    EXPECT_EQ(entries(), (std::vector<std::string>{"F.BAK", "F.TBX"})) << "and nothing else";

    // A backup that could not take its place fails the SAVE before the
    // old file is touched.
    std::filesystem::create_directory(dir.path() / "G.BAK");
    dir.put("G.TBX", "old");
    // G.BAK is a folder, and a file cannot be renamed over a folder, so the backup cannot be put
    // in place.
    EXPECT_EQ(code_of([&] { files.write_file_with_backup("G.TBX", "new", "G.BAK"); }), error::PathFileAccessError);
    EXPECT_EQ(dir.get("G.TBX"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"F.BAK", "F.TBX", "G.BAK", "G.TBX"}));
}

// The temporary file beside a file of a long name has a short name of its own.
TEST_F(DiskFilesTest, AnyNameThatFitsTheFileSystemIsWritten) {
    const std::string name = std::string(251, 'N') + ".TBX";  // 255 bytes, the most a name may have
    // A temporary name formed by adding to this one would pass 255 bytes and be refused by the
    // file system.
    files.write_file_with_backup(name, "one", std::string(251, 'N') + ".BAK");
    files.write_file_with_backup(name, "two", std::string(251, 'N') + ".BAK");
    EXPECT_EQ(dir.get(name), "two");
    EXPECT_TRUE(created(files, std::string(251, 'R') + ".TBX", "x"));
    // The file, its backup and the created file; a leftover temporary would make four.
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(DiskFilesTest, TemporaryFilesOfEndedWritesAreRemovedAndThoseOfRunningOnesKept) {
    // The two names that count have eight characters between the dash and .tmp. SHORT has five, so
    // it stays although no process holds it.
    dir.put(".tallybox-abcd1234.tmp", "left by a write that was killed");
    dir.put(".tallybox-wxyz0000.tmp", "being written");
    dir.put(".tallybox-SHORT.tmp", "not one of its names");
    dir.put(".F.TBX.tmp", "nor this");
    // A write in another process still holds its file.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int fd = ::open(dir.file(".tallybox-wxyz0000.tmp").c_str(), O_RDWR);
        // Start and length are zero, which covers the whole file however long it grows. A lock of
        // the F_OFD kind also requires l_pid to be 0, which the braces provide.
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        ::write(pipe_fds[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char ready = 0;
    // Waits until the child has made its lock request; a sweep before that could find the file
    // unheld and remove it.
    ASSERT_EQ(::read(pipe_fds[0], &ready, 1), 1);
    files.remove_abandoned_temporaries();
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    EXPECT_EQ(entries(), (std::vector<std::string>{".F.TBX.tmp", ".tallybox-SHORT.tmp", ".tallybox-wxyz0000.tmp"}));
    // The lock ended with the writer's last descriptor, and waitpid made sure the writer was gone,
    // so this second sweep finds the file abandoned.
    files.remove_abandoned_temporaries();
    EXPECT_EQ(entries(), (std::vector<std::string>{".F.TBX.tmp", ".tallybox-SHORT.tmp"})) << "its writer has ended";
}

}  // namespace
}  // namespace tallybox
