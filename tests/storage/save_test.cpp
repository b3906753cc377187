/*
 * Checks the SAVE command at two levels. The Save tests type commands into a ScriptedSession and
 * then compare the bytes in its file map, the screen lines, the beeps and the store's unsaved
 * flag. The SaveOnDisk tests call save_file directly on a hand-filled Session whose DiskFiles
 * works in a temporary directory, with faults injected at chosen steps. Both hold a save to the
 * same contract: success clears unsaved, while failure reports a reason, leaves the old file's
 * bytes alone and keeps the records in memory.
 */
#include "commands/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <filesystem>

#include "platform/disk_files.h"
#include "platform/temp_dir.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// Expected bytes for the session built by friends(). The second line holds the record count, the
// field count and the field name width, each with a space on both sides. Field names are padded to
// that width, so NAME becomes NAME plus six spaces before its type. Every value ends in a tilde,
// lines end in CR LF, and a 0x1A byte closes the file.
const std::string kFriends =
    "FRIENDS.TBX,MY FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a";

ScriptedSession friends() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "AGE,N"});
    s.add({{"SMITH", "42"}, {"JONES", "37"}});
    return s;
}

TEST(Save, WritesTheFriendsFileAndShowsOnlyItsPrompt) {
    auto s = friends();
    // Without this precondition the later check that unsaved is false would pass even if SAVE
    // never touched the flag.
    ASSERT_TRUE(s.store().unsaved);
    s.type("SAVE\r").type("FRIENDS\r");
    EXPECT_EQ(s.files().files.at("FRIENDS.TBX"), kFriends);
    EXPECT_EQ(s.screen_lines(1, 3), lines({"Enter FILENAME for FILE being SAVED FRIENDS", "(COMMAND):", ""}))
        << s.screen_dump();
    EXPECT_EQ(s.store().file_name, "FRIENDS.TBX");
    EXPECT_FALSE(s.store().unsaved);
    EXPECT_EQ(s.beeps(), 0);
}

TEST(Save, KeepsTheTypedCaseAndANameWithADot) {
    auto s = friends();
    s.type("SAVE\r").type("friends\r").type("SAVE\r").type("FRIENDS.OLD\r");
    // Twelve characters cover the whole name and the comma after it, so this proves that the
    // header repeats the name as typed, with .TBX added only when the name has no dot.
    EXPECT_EQ(s.files().files.at("friends.TBX").substr(0, 12), "friends.TBX,");
    EXPECT_EQ(s.files().files.at("FRIENDS.OLD").substr(0, 12), "FRIENDS.OLD,");
    EXPECT_EQ(s.files().files.size(), 2u);
}

TEST(Save, ASecondSaveReplacesTheFirstAndKeepsItAsTheBackup) {
    auto s = friends();
    s.type("SAVE\r").type("F\r");
    // Copied before the next save, because F.TBX is about to be replaced and the backup must equal
    // these bytes.
    const std::string first = s.files().files.at("F.TBX");
    s.add({{"BROWN", "50"}}).type("SAVE\r").type("F\r");
    EXPECT_EQ(s.screen_line(2), "(COMMAND):") << "without a word: " << s.screen_dump();
    // The count goes from 2 to 3 while the field count and width stay the same.
    EXPECT_NE(s.files().files.at("F.TBX").find(" 3  2  10 \r\n"), std::string::npos);
    EXPECT_NE(s.files().files.at("F.TBX").find("\"BROWN~50~\"\r\n\x1a"), std::string::npos);
    EXPECT_EQ(s.files().files.at("F.BAK"), first);
    EXPECT_EQ(s.files().files.size(), 2u);
    // After this third save the backup must be the second version, the first one to contain BROWN.
    // The file count stays at 2, so older backups do not pile up.
    s.add({{"GREEN", "9"}}).type("SAVE\r").type("F\r");
    EXPECT_NE(s.files().files.at("F.BAK").find("BROWN"), std::string::npos) << "one generation";
    EXPECT_EQ(s.files().files.size(), 2u);
}

TEST(Save, AFailedSaveSaysWhyKeepsTheRecordsAndTheOldFile) {
    for (int code : {error::DiskFull, error::PermissionDenied, error::PathFileAccessError, error::TooManyFiles}) {
        auto s = friends();
        // The old file is planted before the save, so a failed write has something it could
        // damage.
        s.file("FRIENDS.TBX", "OLD BYTES").failing_writes(code).type("SAVE\r").type("FRIENDS\r");
        EXPECT_EQ(s.screen_lines(2, 3),
                  lines({"** FILE NOT SAVED: " + std::string(error_message(code)) + " **", "(COMMAND):"}))
            << s.screen_dump();
        EXPECT_EQ(s.beeps(), 1);
        EXPECT_EQ(s.files().files.at("FRIENDS.TBX"), "OLD BYTES");
        EXPECT_EQ(s.files().files.size(), 2u) << "the old file and the rescue file of the unsaved records";
        EXPECT_EQ(s.files().files.count("RESCUE.TBX"), 1u);
        EXPECT_TRUE(s.store().unsaved);
        EXPECT_EQ(s.store().record_count, 2);
        // Records count from 1, so index 2 is the last one added.
        EXPECT_EQ(s.store().records[2], "JONES~37~");
        EXPECT_FALSE(s.ended());
    }
}

TEST(Save, ANameWithoutANamePartOrWithAQuoteCreatesNoFile) {
    for (const char* name : {"", ".TBX", ".HIDDEN", "SUB/", "\"Q", "A\",B"}) {
        auto s = friends();
        s.type("SAVE\r").type(name).type("\r");
        EXPECT_EQ(s.screen_line(2), "** FILE NOT SAVED: Bad file number **") << name << "\n" << s.screen_dump();
        // The count is 0 or 1, so this holds whether or not a rescue file was written, and fails
        // as soon as any other file appears.
        EXPECT_EQ(s.files().files.size(), s.files().files.count("RESCUE.TBX")) << name << ": only the rescue file";
        EXPECT_TRUE(s.store().unsaved);
        s.type("SAVE\r").type("GOOD\r");
        EXPECT_EQ(s.files().files.count("GOOD.TBX"), 1u) << "another name still saves";
    }
}

TEST(Save, WhatIsSavedLoadsInTheNextRunWithATitleThatHoldsAComma) {
    // The quotes keep the comma inside the title. They are absent from the stored title and return
    // in the file header, where a bare comma would split it.
    auto s = ScriptedSession::new_file("\"SALES, 1987\"", {"REGION,A", "TOTAL,N"});
    s.add({{"NORTH, EAST", "1200"}, {"SOUTH", "800"}}).type("SAVE\r").type("SALES\r");
    ASSERT_EQ(s.store().file_title, "SALES, 1987");
    const std::string bytes = s.files().files.at("SALES.TBX");
    EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "SALES.TBX,\"SALES, 1987\"");

    // A separate session gets nothing but the saved bytes, so all it shows must have come from the
    // file.
    ScriptedSession next;
    next.file("SALES.TBX", bytes).key(F2).type("SALES\r");
    EXPECT_EQ(next.screen_line(8), "SALES.TBX     SALES, 1987") << next.screen_dump();
    next.type("LIST\r").type("A\r");
    EXPECT_EQ(next.screen_lines(1, 7), lines({"SALES, 1987", "Enter MODE: A(ALL), O(ONE), R(RANGE) A", "( 1 )",
                                              "REGION    ,A: NORTH, EAST", "TOTAL     ,N: 1200", "( 2 )",
                                              "REGION    ,A: SOUTH"}))
        << next.screen_dump();
    // Saving the loaded data under the same name must reproduce the file byte for byte, so loading
    // loses nothing that saving writes.
    next.type("SAVE\r").type("SALES\r");
    EXPECT_EQ(next.files().files.at("SALES.TBX"), bytes);
}

// SAVE on the real disk: each way a save can fail leaves the old file, no
// temporary file and every record in memory.
class SaveOnDisk : public ::testing::Test {
protected:
    TempDir dir;

    struct Outcome {
        std::string line;
        bool unsaved;
        int records;
    };

    Outcome save_as(const std::string& name, DiskFiles::StepFault fault = {}) {
        DiskFiles disk(dir.path().string(), std::move(fault));
        TestConsole c(typed(name + "\r"));
        Console console(Devices{c.display, c.keys, c.printer, c.clock, disk});
        Session session(console);
        session.store.file_title = "MY FRIENDS";
        session.store.field_count = 1;
        session.store.field_name_width = 10;
        session.store.field_definitions[1] = "NAME      ,A";
        session.store.record_count = 1;
        session.store.records[1] = "SMITH~";
        session.store.unsaved = true;
        save_file(session);
        return {console.grid().trimmed_line(2), session.store.unsaved, session.store.record_count};
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            names.push_back(e.path().lexically_relative(dir.path()).string());
        // Directory iteration has no specified order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveOnDisk, WritesTheFileWhole) {
    Outcome done = save_as("FRIENDS");
    EXPECT_EQ(done.line, "");
    EXPECT_FALSE(done.unsaved);
    EXPECT_EQ(dir.get("FRIENDS.TBX"), "FRIENDS.TBX,MY FRIENDS\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"SMITH~\"\r\n\x1a");
}

TEST_F(SaveOnDisk, AFailedSaveLeavesTheOldFileAndKeepsTheRecords) {
    dir.put("FRIENDS.TBX", "OLD");
    std::filesystem::create_directory(dir.path() / "FOLDER.TBX");
    std::filesystem::create_directory(dir.path() / "LOCKED");
    // Must precede the chmod to 0555, after which an ordinary user can no longer create files in
    // that folder.
    dir.put("LOCKED/FRIENDS.TBX", "OLD");
    ::chmod(dir.file("LOCKED").c_str(), 0555);
    ::chmod(dir.path().c_str(), 0777);
    // Builds a fault that returns the given errno at one step and 0 at the others. With Write and
    // ENOSPC, only the write step fails, and the expected message is Disk full.
    auto failing = [](DiskFiles::Step at, int err) {
        return [at, err](DiskFiles::Step step) { return step == at ? err : 0; };
    };
    struct Case {
        const char* what;
        std::string name;
        DiskFiles::StepFault fault;
        const char* message;
    };
    // The first two cases inject nothing and fail on the directory itself: FOLDER becomes
    // FOLDER.TBX, which is already a folder, and NOWHERE does not exist. The other three break one
    // step each.
    std::vector<Case> cases = {
        {"a folder's name", "FOLDER", {}, "Path/File Access Error"},
        {"a folder that does not exist", "NOWHERE/FRIENDS", {}, "Path/File Access Error"},
        {"a full disk", "FRIENDS", failing(DiskFiles::Step::Write, ENOSPC), "Disk full"},
        {"a failed flush", "FRIENDS", failing(DiskFiles::Step::Flush, EIO), "Path/File Access Error"},
        {"a failed rename", "FRIENDS", failing(DiskFiles::Step::Rename, EBUSY), "Path/File Access Error"}};
    // Taken once all the setup is done. Comparing after each case exposes a leftover temporary
    // file in the case that left it.
    const std::vector<std::string> before = entries();
    for (const Case& c : cases) {
        Outcome failed = save_as(c.name, c.fault);
        EXPECT_EQ(failed.line, std::string("** FILE NOT SAVED: ") + c.message + " **") << c.what;
        EXPECT_TRUE(failed.unsaved) << c.what;
        EXPECT_EQ(failed.records, 1) << c.what;
        EXPECT_EQ(entries(), before) << c.what;
        EXPECT_EQ(dir.get("FRIENDS.TBX"), "OLD") << c.what;
    }
    // Root ignores write permission bits, so this case needs an ordinary user to be refused. The
    // lambda reports its verdict as a number, with 0 meaning that both the message and the unsaved
    // flag were right.
    int read_only = as_ordinary_user([&] {
        Outcome failed = save_as("LOCKED/FRIENDS");
        return failed.line == "** FILE NOT SAVED: Permission Denied **" && failed.unsaved ? 0 : 1;
    });
    EXPECT_EQ(read_only, 0) << "a folder without write permission";
    EXPECT_EQ(dir.get("LOCKED/FRIENDS.TBX"), "OLD");
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace tallybox::testing
