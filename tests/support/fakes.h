#pragma once
// Test doubles for the devices: scripted keys, a display that counts its
// sounds, captured printer bytes, a fixed clock and an in-memory folder.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/devices.h"
#include "console/failure.h"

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
    void show(const ScreenGrid&) override { ++shows; }
    void beep() override { ++beeps; }
    void warning() override { ++warnings; }
    int shows = 0, beeps = 0, warnings = 0;
};

class CapturedPrinter : public PrinterPort {
public:
    void write(std::string_view bytes) override {
        if (fail_with) throw Failure(fail_with);
        this->bytes += bytes;
    }
    void flush() override { ++flushes; }
    void end_job() override { ++jobs; }
    std::string bytes;
    int flushes = 0, jobs = 0;
    int fail_with = 0;  // an error code to raise on the next write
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
        files[name] = std::string(bytes);
    }
    std::vector<std::string> list_files(std::string_view ext) override;
    bool create_file(const std::string& name, std::string_view bytes) override {
        if (files.contains(name)) return false;
        if (create_fails_with) throw Failure(create_fails_with);
        files[name] = std::string(bytes);
        return true;
    }
    void remove_file(const std::string& name) override { files.erase(name); }
    bool same_file(const std::string& a, const std::string& b) override { return a == b && files.contains(a); }
    std::map<std::string, std::string> files;
    int write_fails_with = 0;  // an error code for every write to raise
    int create_fails_with = 0;  // an error code for every create_file to raise
};

}  // namespace tallybox::testing
