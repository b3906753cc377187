#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "console/failure.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/print_destination.h"

namespace tallybox {
namespace {

// Keeps SIGPIPE from ending the process while bytes go to a pipe or FIFO
// whose reader has gone; the write then fails with EPIPE instead. A SIGPIPE
// raised meanwhile is taken back before the old signal mask returns.
class SigpipeHold {
public:
    SigpipeHold() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;
    ~SigpipeHold() {
        if (!was_pending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                timespec zero{0, 0};
                sigtimedwait(&pipe_, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

private:
    sigset_t pipe_;
    sigset_t old_;
    bool was_pending_ = false;
};

// How sending bytes to a descriptor ended.
enum class Sent { All, ReaderGone, TimedOut, NoSpace, Failed };

// Writes all bytes to a non-blocking descriptor, waiting for it to take
// more while it makes progress within the timeout.
Sent send_all(int fd, std::string_view bytes, std::chrono::milliseconds timeout) {
    SigpipeHold hold;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (errno == EPIPE) return Sent::ReaderGone;
            if (errno == ENOSPC) return Sent::NoSpace;
            return Sent::Failed;
        }
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        while (ready < 0 && errno == EINTR);
        if (ready == 0) return Sent::TimedOut;
        if (ready < 0) return Sent::Failed;
    }
    return Sent::All;
}

// The printer's error code for a failed send.
int error_for(Sent sent) {
    switch (sent) {
        case Sent::TimedOut: return error::DeviceTimeout;
        case Sent::NoSpace: return error::OutOfPaper;
        default: return error::DeviceFault;
    }
}

}  // namespace

// What a value of TALLYBOX_PRINTER names: nothing at all when it is empty
// or "|" with no command after it.
Printer::Kind Printer::kind_of(const std::string& target) {
    if (target.empty()) return Kind::Unusable;
    if (target.front() != '|') return Kind::Path;
    return target.find_first_not_of(" \t", 1) == std::string::npos ? Kind::Unusable : Kind::Command;
}

Printer::Printer(std::string target, std::chrono::milliseconds take_timeout,
                 std::chrono::milliseconds job_end_timeout)
    : kind_(kind_of(target)), target_(std::move(target)), take_timeout_(take_timeout), job_end_timeout_(job_end_timeout) {
    if (kind_ == Kind::Command) target_.erase(0, 1);
}

Printer::Printer(Kind kind, std::string target, std::chrono::milliseconds take_timeout,
                 std::chrono::milliseconds job_end_timeout)
    : kind_(kind), target_(std::move(target)), take_timeout_(take_timeout), job_end_timeout_(job_end_timeout) {}

Printer Printer::machine_default(std::string device, std::chrono::milliseconds take_timeout,
                                 std::chrono::milliseconds job_end_timeout) {
    return Printer(Kind::Unchosen, std::move(device), take_timeout, job_end_timeout);
}

Printer Printer::from_environment() {
    const char* named = std::getenv("TALLYBOX_PRINTER");
    if (named == nullptr) return machine_default();
    std::string target = named;
    // A file named by a relative path is where the user started the
    // program, which a data file named on its command line moves away from.
    if (kind_of(target) == Kind::Path && target.front() != '/') {
        std::error_code failed;
        std::filesystem::path whole = std::filesystem::absolute(target, failed);
        if (!failed) target = whole.string();
    }
    return Printer(std::move(target));
}

Printer::~Printer() {
    if (fd_ >= 0) ::close(fd_);
}

void Printer::find_machine_printer() {
    // The device is never created: that would make a plain file in /dev.
    create_if_missing_ = false;
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        kind_ = Kind::Path;
        return;
    }
    if (std::optional<std::string> destination = default_print_destination(kLookUpTimeout)) {
        kind_ = Kind::Destination;
        target_ = std::move(*destination);
        return;
    }
    // Looked for again at the next printout: a print system started
    // meanwhile, or a printer plugged in, is found then.
    fail(error::DeviceUnavailable);
}

std::string Printer::name() const {
    switch (kind_) {
        case Kind::Command: return "|" + target_;
        case Kind::Destination: return "lp -d " + target_;
        case Kind::Unusable: return target_.empty() ? "TALLYBOX_PRINTER is empty" : target_;
        default: return target_;
    }
}

std::string Printer::remedy(int code) const {
    const bool command = spools();
    switch (code) {
        case error::DeviceTimeout:
            return command ? "the print command did not finish in time" : "check that the printer is on and ready";
        case error::DeviceFault:
            if (kind_ == Kind::Destination) return "lpstat -p " + target_ + " shows the queue";
            return command ? "check that the command prints" : "check the printer";
        case error::OutOfPaper: return "load paper, or make room on the disk";
        default: return "set TALLYBOX_PRINTER to a file, a device or |command";
    }
}

void Printer::fail(int code) const { throw PrinterFailure(code, name(), remedy(code)); }

void Printer::open_target() {
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create_if_missing_ ? O_CREAT : 0);
    int fd;
    do fd = ::open(target_.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(error::DeviceUnavailable);
    fd_ = fd;
}

void Printer::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (kind_ == Kind::Unchosen) find_machine_printer();
    if (kind_ == Kind::Unusable) fail(error::DeviceUnavailable);
    if (kind_ == Kind::Path && fd_ < 0) open_target();
    pending_.append(bytes);
}

void Printer::flush() {
    if (kind_ != Kind::Path || pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    Sent sent = send_all(fd_, bytes, take_timeout_);
    if (sent != Sent::All) fail(error_for(sent));
}

void Printer::end_job() {
    if (!spools()) {
        flush();
        return;
    }
    if (pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    // The print system takes text in UTF-8; a command gets the bytes as
    // they are, as a device does.
    run_job(kind_ == Kind::Destination ? cp437::text_to_utf8(bytes) : bytes);
}

void Printer::abandon_job() {
    pending_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> Printer::job_command() const {
    if (kind_ == Kind::Destination) return {"lp", "-d", target_};
    return {"/bin/sh", "-c", target_};
}

void Printer::run_job(const std::string& bytes) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) fail(error::DeviceFault);
    // The command's own output would land on the program's screen, so it
    // goes nowhere.
    std::optional<ChildProcess> job = ChildProcess::start(job_command(), pipe_fds[0], -1);
    ::close(pipe_fds[0]);
    if (!job) {
        ::close(pipe_fds[1]);
        fail(error::DeviceFault);
    }
    ::fcntl(pipe_fds[1], F_SETFL, ::fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
    Sent sent = send_all(pipe_fds[1], bytes, take_timeout_);
    ::close(pipe_fds[1]);
    // A command may stop reading early on purpose; its exit status decides.
    // Leaving this function ends a job that is still running, so that a
    // failed job is ended as a whole.
    if (sent != Sent::All && sent != Sent::ReaderGone) fail(error_for(sent));
    std::optional<int> status = job->wait(job_end_timeout_);
    if (!status) fail(error::DeviceTimeout);
    if (!ChildProcess::succeeded(*status)) fail(error::DeviceFault);
}

}  // namespace tallybox
