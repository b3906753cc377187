#pragma once
// Devices that fail now and then, for the monkey's fault runs: a folder
// whose every nth write (disk full, or an open, fsync or rename that
// fails) or nth read fails, and a printer that fails in the middle of a
// job after a given number of bytes.

#include <string>

#include "console/failure.h"
#include "support/fakes.h"

namespace tallybox::testing {

class FaultyFiles : public MemoryFiles {
public:
    FaultyFiles(int write_period, int read_period) : write_period_(write_period), read_period_(read_period) {}

    void write_file(const std::string& name, std::string_view bytes) override {
        fail_now_and_then(name);
        MemoryFiles::write_file(name, bytes);
    }
    void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) override {
        fail_now_and_then(name);
        MemoryFiles::write_file_with_backup(name, bytes, backup);
    }
    std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                              bool create_only) override {
        if (!create_only || !files.contains(name)) fail_now_and_then(name);
        return MemoryFiles::write_held_file(name, bytes, create_only);
    }
    std::string read_file(const std::string& name) override {
        if (++reads_ % read_period_ == 0) {
            ++faults;
            throw Failure(error::PathFileAccessError);
        }
        return MemoryFiles::read_file(name);
    }

    long faults = 0;
    bool failed_write = false;  // since the monkey last looked
    bool failed_rescue_write = false;

private:
    // Every nth write fails: a full disk, or an open, fsync or rename that
    // fails. The rescue file, kept current at every wait for a key, fails
    // as often as SAVE does, but says so in its own way.
    void fail_now_and_then(const std::string& name) {
        if (++writes_ % write_period_ != 0) return;
        ++faults;
        (name.rfind("RESCUE", 0) == 0 ? failed_rescue_write : failed_write) = true;
        throw Failure(writes_ % 2 == 0 ? error::DiskFull : error::PathFileAccessError);
    }

    int write_period_, read_period_;
    int writes_ = 0, reads_ = 0;
};

class FaultyPrinter : public CapturedPrinter {
public:
    FaultyPrinter(std::size_t fail_after, int code) : fail_after_(fail_after), code_(code) {}
    void write(std::string_view more) override {
        if (bytes.size() + more.size() > fail_after_) {
            ++faults;
            throw Failure(code_);
        }
        CapturedPrinter::write(more);
    }
    long faults = 0;

private:
    std::size_t fail_after_;
    int code_;
};

}  // namespace tallybox::testing
