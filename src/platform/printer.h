#pragma once
// The printer: a file or device that receives the bytes as they are
// printed, a shell command that receives each command's output as one
// print job, or, when nothing names one, the printer the machine has.

#include <chrono>
#include <string>
#include <vector>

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
    // How long the print system may take to name its default destination.
    static constexpr std::chrono::milliseconds kLookUpTimeout{5000};

    // The target as TALLYBOX_PRINTER names it: a path, or "|" and a shell
    // command. Nothing is opened until the first byte is printed.
    explicit Printer(std::string target, std::chrono::milliseconds take_timeout = kTakeTimeout,
                     std::chrono::milliseconds job_end_timeout = kJobEndTimeout);
    // The printer the machine has, chosen at the first byte printed: the
    // device when it exists; else the print system's default destination,
    // which gets each command's printout as one job through `lp`, in UTF-8;
    // else none, and every printout is Device Unavailable.
    static Printer machine_default(std::string device = kDefaultDevice,
                                   std::chrono::milliseconds take_timeout = kTakeTimeout,
                                   std::chrono::milliseconds job_end_timeout = kJobEndTimeout);
    // The printer named by TALLYBOX_PRINTER, or the machine's when it is
    // unset.
    static Printer from_environment();

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer() override;

    void write(std::string_view bytes) override;
    void flush() override;
    void end_job() override;
    void abandon_job() override;

private:
    enum class Kind {
        Unchosen,     // the machine's printer, not looked for yet
        Path,         // a file or device
        Command,      // a shell command
        Destination,  // the print system's destination
        Unusable,     // a TALLYBOX_PRINTER value that names nothing
    };

    static Kind kind_of(const std::string& target);
    Printer(Kind kind, std::string target, std::chrono::milliseconds take_timeout,
            std::chrono::milliseconds job_end_timeout);
    // The machine's printer, looked for at the first printout and kept once
    // found; Device Unavailable while there is none.
    void find_machine_printer();
    // Opens the file or device; Device Unavailable when it cannot.
    void open_target();
    // Hands one print job to the command and waits for its verdict.
    void run_job(const std::string& bytes);
    // The program and arguments of a print job.
    std::vector<std::string> job_command() const;
    bool spools() const { return kind_ == Kind::Command || kind_ == Kind::Destination; }
    // The failure with the printer's name and what the user can do.
    [[noreturn]] void fail(int code) const;
    std::string name() const;
    std::string remedy(int code) const;

    Kind kind_;
    std::string target_;  // the path, the command, the destination or the device looked for
    bool create_if_missing_ = true;  // a named file is created when missing; the machine's device is not
    std::chrono::milliseconds take_timeout_;
    std::chrono::milliseconds job_end_timeout_;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace tallybox
