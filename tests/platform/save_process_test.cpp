// SAVE in real processes on the real disk. A child saves a full file again
// and again, each time with another title, and is sent SIGKILL at a random
// moment: the file must then be one of the saves complete, never a part of
// one (TALLYBOX_SIGKILLS sets how many times; the default keeps CI quick).
// A child whose file-size limit stops the write in the middle sees the disk
// fill up for real.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "platform/disk_files.h"
#include "storage/data_file.h"
#include "commands/commands.h"
#include "support/test_console.h"
#include "temp_dir.h"

namespace tallybox::testing {
namespace {

constexpr int kTitles = 10;

// 301 records of 255 characters over 21 fields.
Store full_store() {
    Store s;
    s.field_count = kMaxFields;
    s.field_name_width = 10;
    for (int j = 1; j <= kMaxFields; ++j)
        s.field_definitions[static_cast<std::size_t>(j)] = "FIELD" + std::to_string(10 + j) + "   ,A";
    s.record_count = kRecordLimit;
    for (int i = 1; i <= kRecordLimit; ++i) {
        std::string& r = s.records[static_cast<std::size_t>(i)];
        for (int j = 1; j < kMaxFields; ++j) r += "V" + std::to_string(i) + "~";
        r += std::string(kMaxRecordLength - 1 - r.size(), 'Z') + "~";
    }
    return s;
}

std::string title(int n) { return "TITLE " + std::to_string(n); }

// In the child: SAVE through the command itself, on and on; a byte on
// ready says that the saving starts, and one more follows every SAVE done.
[[noreturn]] void save_forever(const std::string& folder, int ready) {
    DiskFiles disk(folder);
    std::vector<Key> answers;
    const std::vector<Key> one = typed("FULL\r");
    for (int n = 0; n < 20000; ++n) answers.insert(answers.end(), one.begin(), one.end());
    TestConsole c(std::move(answers));
    Console console(Devices{c.display, c.keys, c.printer, c.clock, disk});
    Session session(console);
    session.store = full_store();
    if (::write(ready, "!", 1) != 1) ::_exit(3);
    for (int n = 0;; ++n) {
        session.store.file_title = title(n % kTitles);
        save_file(session);
        if (::write(ready, "s", 1) != 1) ::_exit(3);
    }
}

int kills_wanted() {
    const char* n = std::getenv("TALLYBOX_SIGKILLS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 150;
}

TEST(KillDuringSave, LeavesTheOldOrTheNewFileCompleteNeverAPart) {
    TempDir dir;
    Store store = full_store();
    std::vector<std::string> complete;
    for (int n = 0; n < kTitles; ++n) {
        store.file_title = title(n);
        complete.push_back(data_file_bytes(store, "FULL.TBX"));
    }
    dir.put("FULL.TBX", complete.back());

    std::mt19937 random(20261222);
    const int kills = kills_wanted();
    int left_over = 0;
    std::set<std::string> seen;
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_forever(dir.path().string(), ready[1]);
        ::close(ready[1]);
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        // Every tenth child first finishes one SAVE, so that the file is
        // known to change between kills even when the disk is slow.
        if (k % 10 == 0) {
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        }
        ::usleep(random() % 5000);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child saves until it is killed";

        const std::string now = dir.get("FULL.TBX");
        ASSERT_NE(std::find(complete.begin(), complete.end(), now), complete.end())
            << "kill " << k << " left " << now.size() << " bytes";
        seen.insert(now);
        // The new file a killed SAVE was writing stays beside the data file,
        // under a hidden name that LOAD never lists.
        for (auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "FULL.TBX") {
                ++left_over;
                std::filesystem::remove(entry.path());
            }
    }
    EXPECT_GT(seen.size(), 1u) << "the kills came while the child was saving";
    std::cout << kills << " SIGKILLs during SAVE of a " << complete.front().size() << "-byte file, "
              << left_over << " unfinished new files left beside it, none in its place\n";
}

TEST(SaveInAProcess, AWriteStoppedHalfWayKeepsTheOldFileAndTheRecords) {
    TempDir dir;
    dir.put("FULL.TBX", "OLD");
    int outcome = [&] {
        pid_t child = ::fork();
        if (child == 0) {
            // The kernel refuses every byte past 20000 of a file, in the middle
            // of the one write of the 78 KB file, as a full disk would.
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{20000, 20000};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
            DiskFiles disk(dir.path().string());
            TestConsole c(typed("FULL\r"));
            Console console(Devices{c.display, c.keys, c.printer, c.clock, disk});
            Session session(console);
            session.store = full_store();
            session.store.unsaved = true;
            save_file(session);
            bool kept = session.store.unsaved && session.store.record_count == kRecordLimit &&
                        console.grid().trimmed_line(2).starts_with("** FILE NOT SAVED: ");
            ::_exit(kept ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }();
    EXPECT_EQ(outcome, 0) << "SAVE says it failed and keeps the records unsaved";
    EXPECT_EQ(dir.get("FULL.TBX"), "OLD");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing is left beside it";
}

}  // namespace
}  // namespace tallybox::testing
