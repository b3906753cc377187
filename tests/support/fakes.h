#pragma once
// Test doubles for the devices: scripted keys, a display that counts its
// sounds and keeps what it showed last, captured printer bytes, a fixed
// clock and an in-memory folder.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/devices.h"
#include "console/failure.h"
#include "console/screen_grid.h"

namespace tallybox::testing {

// The error code an operation fails with, or 0 when it succeeds.
template <class Operation>
int code_of(Operation op) {
    try {
        op();
    } catch (const Failure& failure) {
        return failure.code;
    }
    return 0;
}

// Thrown when the program waits for a key and the script has none left.
struct KeysExhausted {};

class ScriptKeys : public KeySource {
public:
    explicit ScriptKeys(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
    Key next_key() override {
        if (keys_.empty() && then_signal) throw EndingSignal{};
        if (keys_.empty()) throw KeysExhausted{};
        Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    // A signal from outside, rather than the end of the test, follows the
    // last key.
    bool then_signal = false;

private:
    std::deque<Key> keys_;
};

class CountingDisplay : public Display {
public:
    void show(const ScreenGrid& grid) override {
        ++shows;
        shown.copy_screen(grid);
    }
    void beep() override { ++beeps; }
    void warning() override { ++warnings; }
    int shows = 0, beeps = 0, warnings = 0;
    ScreenGrid shown;  // what the user saw last: the live grid or a history page
};

// The bytes the printer has received. It can fail like a real printer: on
// the next write, or from a given write on, for a number of writes, so that
// a test can fail a printout at its start, middle or end and then have the
// printer back.
class CapturedPrinter : public PrinterPort {
public:
    void write(std::string_view bytes) override {
        ++writes;
        if (fail_with && writes >= fail_from && fail_count != 0) {
            if (fail_count > 0) --fail_count;
            throw PrinterFailure(fail_with, name, remedy);
        }
        if (fatal_with) throw Failure(fatal_with);
        this->bytes += bytes;
        received.emplace_back(bytes);
    }
    void flush() override { ++flushes; }
    void end_job() override { ++jobs; }
    void abandon_job() override { ++abandoned; }
    std::string bytes;
    std::vector<std::string> received;  // each write that arrived, in order
    int writes = 0, flushes = 0, jobs = 0, abandoned = 0;
    int fail_with = 0;    // a printer error code to raise
    int fail_from = 1;    // the first write (from 1) that fails
    int fail_count = -1;  // how many writes fail; -1 for every one
    int fatal_with = 0;   // an error code to raise as a failure that no trap catches
    std::string name = "the printer", remedy = "test";  // what its failures say
};

class FixedClock : public Clock {
public:
    DateTime now() const override { return time; }
    DateTime time{2026, 12, 22, 9, 5, 7};
};

class MemoryFiles : public FileSystem {
public:
    std::string read_file(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) throw Failure(error::FileNotFound);
        return it->second;
    }
    void write_file(const std::string& name, std::string_view bytes) override {
        if (write_fails_with) throw Failure(write_fails_with);
        put(name, bytes);
    }
    void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) override {
        if (write_fails_with) throw Failure(write_fails_with);
        if (auto old = files.find(name); old != files.end()) {
            const DateTime written = modified_at[name];
            put(backup, std::string(old->second));
            modified_at[backup] = written;
        }
        put(name, bytes);
    }
    std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                              bool create_only) override {
        if (create_only && files.contains(name)) return {};
        if (create_only && create_fails_with) throw Failure(create_fails_with);
        if (!create_only && write_fails_with) throw Failure(write_fails_with);
        put(name, bytes);
        return std::make_unique<Hold>(holds_, name);
    }
    bool held(const std::string& name) override { return holds_of(name) > 0 || held_elsewhere.contains(name); }
    // This run's holds of the file under the name.
    int holds_of(const std::string& name) const {
        auto it = holds_->find(name);
        return it == holds_->end() ? 0 : it->second;
    }
    std::vector<std::string> list_files(std::string_view ext) override;
    void remove_file(const std::string& name) override {
        files.erase(name);
        modified_at.erase(name);
    }
    std::string file_stamp(const std::string& name) override {
        return files.contains(name) ? name + ":" + std::to_string(writes[name]) : "";
    }
    std::optional<DateTime> modified(const std::string& name) override {
        if (!files.contains(name)) return std::nullopt;
        return modified_at[name];
    }
    void remove_abandoned_temporaries() override { ++tidied; }

    std::map<std::string, std::string> files;
    std::map<std::string, int> writes;  // how often each name was written
    // When each file was written: every write a minute after the one
    // before, unless a test says otherwise.
    std::map<std::string, DateTime> modified_at;
    std::set<std::string> held_elsewhere;  // names another running program holds
    int write_fails_with = 0;   // an error code for every write to raise
    int create_fails_with = 0;  // an error code for every new held file to raise
    int tidied = 0;             // how often left-over temporaries were looked for

private:
    // A hold may outlive the folder (a test's state folder made after the
    // session), so it shares the count rather than pointing at the folder.
    using Holds = std::map<std::string, int>;
    class Hold : public FileHold {
    public:
        Hold(std::shared_ptr<Holds> holds, std::string name) : holds_(std::move(holds)), name_(std::move(name)) {
            ++(*holds_)[name_];
        }
        ~Hold() override { --(*holds_)[name_]; }

    private:
        std::shared_ptr<Holds> holds_;
        std::string name_;
    };
    std::shared_ptr<Holds> holds_ = std::make_shared<Holds>();

    void put(const std::string& name, std::string_view bytes) {
        files[name] = std::string(bytes);
        ++writes[name];
        ++minutes_;
        modified_at[name] = DateTime{2026, 12, 22, 8 + minutes_ / 60 % 12, minutes_ % 60, 0};
    }
    int minutes_ = 0;
};

}  // namespace tallybox::testing
