// The rescue file kept current, in real processes on the real disk. A child
// runs a whole session of ADD, CHANGE, DELETE, DUP and SORT on a file of a
// hundred records and is sent SIGKILL at a random moment; it tells the
// parent through a pipe each time it waits for a key. The rescue file must
// then be a complete data file holding the store as it was at the last wait
// the child reached, or at the one it was about to reach (whose write may
// have finished just before the kill). TALLYBOX_SIGKILLS sets how many
// kills; the default keeps CI quick. A run killed after UNDO must leave
// the records UNDO brought back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "commands/program.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "support/test_console.h"
#include "temp_dir.h"

namespace tallybox::testing {
namespace {

constexpr int kRecords = 100;

Store hundred_records() {
    Store s;
    s.file_title = "HUNDRED";
    s.field_count = 2;
    s.field_name_width = 10;
    s.field_definitions[1] = "NAME      ,A";
    s.field_definitions[2] = "AGE       ,N";
    s.record_count = kRecords;
    for (int i = 1; i <= kRecords; ++i)
        s.records[static_cast<std::size_t>(i)] = "NAME" + std::to_string((i * 37) % kRecords) + "~" + std::to_string(i) + "~";
    return s;
}

constexpr Key F10 = Key::function(10);

// Loads HUNDRED.TBX, then rounds of every command that changes records.
std::vector<Key> session_keys() {
    std::vector<Key> keys = typed("2HUNDRED\r");
    for (int r = 0; r < 6; ++r) {
        std::string n = std::to_string(r);
        keys = keys + typed("ADD\rNEW" + n + "A\r1" + n + "\rNEW" + n + "B\r2" + n + "\r") + std::vector<Key>{F10};
        keys = keys + typed("CHANGE\rO\r" + std::to_string(3 + r) + "\r\r9" + n + "\r");
        keys = keys + typed("DELETE\rR\r" + std::to_string(10 + r) + "\r" + std::to_string(12 + r) + "\r");
        keys = keys + typed("DUP\r" + std::to_string(5 + r) + "\rY2\r");
        keys = keys + typed(r % 2 == 0 ? "SORT\r1\rN\r" : "SORT\r2\r");
    }
    return keys;
}

// Keys from a script; before each one the program waits for, at_wait is
// told the number of the wait.
class CountedKeys : public KeySource {
public:
    CountedKeys(std::vector<Key> keys, std::function<void(std::size_t)> at_wait)
        : keys_(std::move(keys)), at_wait_(std::move(at_wait)) {}
    Key next_key() override {
        at_wait_(next_);
        if (next_ == keys_.size()) throw KeysExhausted{};
        return keys_[next_++];
    }

private:
    std::vector<Key> keys_;
    std::function<void(std::size_t)> at_wait_;
    std::size_t next_ = 0;
};

// Runs a whole session on the given folder, telling at_wait of each wait.
void run_counted(FileSystem& files, const std::function<void(std::size_t, const Store&)>& at_wait,
                 std::vector<Key> script = session_keys()) {
    TestConsole c;
    Session* session = nullptr;
    CountedKeys keys(std::move(script), [&](std::size_t n) { at_wait(n, session->store); });
    Console console(Devices{c.display, keys, c.printer, c.clock, files});
    Session s(console);
    session = &s;
    try {
        run_session(s);
    } catch (const KeysExhausted&) {
    }
}

// What the rescue file must hold at each wait: the store's data file, or
// nothing while no change is unsaved.
std::vector<std::optional<std::string>> expected_at_each_wait() {
    MemoryFiles files;
    files.files["HUNDRED.TBX"] = data_file_bytes(hundred_records(), "HUNDRED.TBX");
    std::vector<std::optional<std::string>> expected;
    run_counted(files, [&](std::size_t, const Store& store) {
        expected.push_back(store.unsaved ? std::optional(data_file_bytes(store, "RESCUE.TBX")) : std::nullopt);
    });
    return expected;
}

int kills_wanted() {
    const char* n = std::getenv("TALLYBOX_SIGKILLS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 40;
}

// The records of a data file's bytes, in order.
std::vector<std::string> records_of(const std::string& bytes) {
    DataFileReading reading = read_data_file(bytes);
    return {reading.store.records.begin() + 1, reading.store.records.begin() + 1 + reading.store.record_count};
}

TEST(KillDuringASession, TheRescueFileAlwaysHoldsTheStoreOfTheLastWaitForAKey) {
    const std::vector<std::optional<std::string>> expected = expected_at_each_wait();
    ASSERT_GT(expected.size(), 200u);
    ASSERT_TRUE(expected.back().has_value()) << "the session ends with unsaved changes";

    TempDir dir;
    dir.put("HUNDRED.TBX", data_file_bytes(hundred_records(), "HUNDRED.TBX"));
    const std::uint32_t last_wait = static_cast<std::uint32_t>(expected.size() - 1);
    // The child runs the session and then waits to be killed, as if at its
    // last prompt.
    auto run_child = [&](int log) {
        pid_t child = ::fork();
        if (child == 0) {
            DiskFiles disk(dir.path().string());
            run_counted(disk, [&](std::size_t n, const Store&) {
                std::uint32_t wait = static_cast<std::uint32_t>(n);
                if (::write(log, &wait, sizeof wait) != sizeof wait) ::_exit(3);
            });
            for (;;) ::pause();
        }
        return child;
    };
    // The shortest of five whole sessions sets the range of the kills.
    std::chrono::microseconds whole = std::chrono::seconds(10);
    for (int n = 0; n < 5; ++n) {
        auto start = std::chrono::steady_clock::now();
        int log[2];
        ASSERT_EQ(::pipe(log), 0);
        pid_t child = run_child(log[1]);
        ::close(log[1]);
        std::uint32_t wait = 0;
        while (wait != last_wait && ::read(log[0], &wait, sizeof wait) == sizeof wait) {
        }
        whole = std::min(whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(log[0]);
        ASSERT_EQ(wait, last_wait) << "the child waited as often as the in-memory run";
        EXPECT_EQ(dir.get("RESCUE.TBX"), *expected.back());
    }

    std::mt19937 random(20261225);
    const int kills = kills_wanted();
    long records_checked = 0, records_lost = 0;
    int ahead = 0, without_file = 0, at_the_end = 0;
    for (int k = 0; k < kills; ++k) {
        for (auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "HUNDRED.TBX") std::filesystem::remove(entry.path());
        int log[2];
        ASSERT_EQ(::pipe(log), 0);
        pid_t child = run_child(log[1]);
        ::close(log[1]);
        ::usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(whole.count() + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::uint32_t wait = 0;
        long last = -1;
        while (::read(log[0], &wait, sizeof wait) == sizeof wait) last = wait;
        ::close(log[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (last < 0) continue;  // killed before the first wait
        at_the_end += last == static_cast<long>(last_wait);

        const auto& at_wait = expected[static_cast<std::size_t>(last)];
        const auto* next = static_cast<std::size_t>(last) + 1 < expected.size()
                               ? &expected[static_cast<std::size_t>(last) + 1]
                               : nullptr;
        std::optional<std::string> now;
        if (dir.exists("RESCUE.TBX")) now = dir.get("RESCUE.TBX");
        if (now) {
            EXPECT_EQ(read_data_file(*now).problem, "") << "kill " << k;
        }
        if (!at_wait) {
            if (!now) ++without_file;
            EXPECT_TRUE(!now || (next && now == *next)) << "kill " << k << " at wait " << last;
        } else {
            bool ahead_now = next && *next && now == *next && now != at_wait;
            ahead += ahead_now;
            EXPECT_TRUE(now == at_wait || ahead_now) << "kill " << k << " at wait " << last;
            // The records of the store the file should hold, each looked for.
            std::vector<std::string> wanted = records_of(ahead_now ? **next : *at_wait);
            std::vector<std::string> kept = now ? records_of(*now) : std::vector<std::string>{};
            records_checked += static_cast<long>(wanted.size());
            for (const std::string& record : wanted)
                if (std::find(kept.begin(), kept.end(), record) == kept.end()) ++records_lost;
        }
        // Whatever a kill leaves beside the rescue file is hidden from LOAD.
        std::vector<std::string> listed = DiskFiles(dir.path().string()).list_files("TBX");
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> wanted = {"HUNDRED.TBX"};
        if (now) wanted.push_back("RESCUE.TBX");
        EXPECT_EQ(listed, wanted) << "kill " << k;
    }
    EXPECT_EQ(records_lost, 0);
    std::cout << kills << " SIGKILLs in a " << expected.size() << "-key session (" << whole.count() / 1000
              << " ms), " << records_checked << " records checked, " << records_lost << " lost, " << ahead
              << " kills after a write for the next wait, " << without_file << " before the first change, "
              << at_the_end << " at the last prompt\n";
}

// A pipe whose ends close with the test.
struct Pipe {
    Pipe() {
        if (::pipe(fd) != 0) std::abort();
    }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void put() const {
        if (::write(fd[1], "!", 1) != 1) std::abort();
    }
    void take() const {
        char byte;
        if (::read(fd[0], &byte, 1) != 1) std::abort();
    }
    int fd[2];
};

TEST(TwoKilledRunsInOneFolder, EachKeepsItsOwnRescueFile) {
    TempDir dir;
    // A child that types its records, stops at every wait where stop says
    // so (telling ready, then waiting for go), and at its last key waits
    // to be killed.
    auto run_child = [&](const std::string& title, const std::vector<std::string>& records, int stop_after,
                         const Pipe& ready, const Pipe& go) {
        pid_t child = ::fork();
        if (child != 0) return child;
        std::vector<Key> script = typed("1" + title + "\rNAME,A\r") + std::vector<Key>{F10} + typed("ADD\r");
        for (const std::string& record : records) script = script + typed(record + "\r");
        DiskFiles disk(dir.path().string());
        bool stopped = false;
        run_counted(
            disk,
            [&](std::size_t, const Store& store) {
                if (stopped || store.record_count != stop_after) return;
                stopped = true;
                ready.put();
                go.take();
            },
            script);
        ready.put();
        ::pause();
        ::_exit(0);
    };
    Pipe ready_a, go_a, ready_b, go_b;
    pid_t a = run_child("FIRST", {"A1", "A2", "A3"}, 1, ready_a, go_a);
    ready_a.take();  // A has claimed its file with one record
    pid_t b = run_child("SECOND", {"B1", "B2"}, 1, ready_b, go_b);
    ready_b.take();  // so has B, under the next name
    go_a.put();
    ready_a.take();  // A has stored the rest, B waiting meanwhile
    go_b.put();
    ready_b.take();
    for (pid_t child : {a, b}) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    DataFileReading first = read_data_file(dir.get("RESCUE.TBX"));
    DataFileReading second = read_data_file(dir.get("RESCUE1.TBX"));
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(second.problem, "");
    EXPECT_EQ(first.store.file_title, "FIRST");
    EXPECT_EQ(second.store.file_title, "SECOND");
    EXPECT_EQ(records_of(dir.get("RESCUE.TBX")), (std::vector<std::string>{"A1~", "A2~", "A3~"}));
    EXPECT_EQ(records_of(dir.get("RESCUE1.TBX")), (std::vector<std::string>{"B1~", "B2~"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing else is left";
}

// A run killed at the prompt after UNDO: the rescue file holds the records
// UNDO brought back, not those of the command it took back.
TEST(KillAfterUndo, TheRescueFileHoldsTheRecordsUndoBroughtBack) {
    TempDir dir;
    dir.put("HUNDRED.TBX", data_file_bytes(hundred_records(), "HUNDRED.TBX"));
    const std::vector<Key> script = typed("2HUNDRED\rDELETE\rR\r10\r12\rSORT\r1\rN\rUNDO\r");
    Pipe ready;
    pid_t child = ::fork();
    if (child == 0) {
        DiskFiles disk(dir.path().string());
        run_counted(
            disk,
            [&](std::size_t n, const Store&) {
                if (n < script.size()) return;
                ready.put();
                for (;;) ::pause();
            },
            script);
        ::_exit(3);
    }
    ready.take();
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const Store hundred = hundred_records();
    std::vector<std::string> deleted(hundred.records.begin() + 1, hundred.records.begin() + 1 + kRecords);
    deleted.erase(deleted.begin() + 9, deleted.begin() + 12);
    EXPECT_EQ(records_of(dir.get("RESCUE.TBX")), deleted);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing else is left";
}

}  // namespace
}  // namespace tallybox::testing
