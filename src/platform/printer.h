#pragma once
// The printer: a file or device that receives the bytes as they are
// printed, or a shell command that receives each command's output as one
// print job.

#include <chrono>
#include <string>

#include "console/devices.h"

namespace tallybox {

class Printer : public PrinterPort {
public:
    static constexpr const char* kDefaultDevice = "/dev/lp0";
    // How long the printer may leave bytes untaken before it counts as not
    // answering.
    static constexpr std::chrono::milliseconds kTakeTimeout{5000};
    // How long a print command may still run after it has all its bytes.
    static constexpr std::chrono::milliseconds kJobEndTimeout{10000};

    // The target as TALLYBOX_PRINTER names it: a path, or "|" and a shell
    // command. Nothing is opened until the first byte is printed.
    explicit Printer(std::string target, std::chrono::milliseconds take_timeout = kTakeTimeout,
                     std::chrono::milliseconds job_end_timeout = kJobEndTimeout);
    // The printer named by TALLYBOX_PRINTER, or /dev/lp0 when it is unset.
    static Printer from_environment();

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer() override;

    void write(std::string_view bytes) override;
    void flush() override;
    void end_job() override;

private:
    Printer(std::string target, bool create);
    // Opens the file or device; Device Unavailable when it cannot.
    void open_target();
    // Hands one print job to the command and waits for its verdict.
    void run_job(const std::string& bytes);
    // Whether the target is a shell command ("|lp") rather than a path.
    bool is_command() const { return !target_.empty() && target_.front() == '|'; }

    std::string target_;
    bool create_;  // a named target is created when missing; the default device is not
    std::chrono::milliseconds take_timeout_;
    std::chrono::milliseconds job_end_timeout_;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace tallybox
