#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/failure.h"

extern char** environ;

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

// Waits for a child to end; false when it has not ended within the timeout.
bool wait_for_end(pid_t pid, int pidfd, std::chrono::milliseconds timeout, int& status) {
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int ready;
        do ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        while (ready < 0 && errno == EINTR);
        if (ready == 0) return false;
    }
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            status = -1;
            break;
        }
    }
    return true;
}

// Ends a child that does not finish its job, and reaps it.
void stop_child(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

Printer::Printer(std::string target, std::chrono::milliseconds take_timeout,
                 std::chrono::milliseconds job_end_timeout)
    : target_(std::move(target)), create_(true), take_timeout_(take_timeout), job_end_timeout_(job_end_timeout) {}

Printer Printer::from_environment() {
    const char* named = std::getenv("TALLYBOX_PRINTER");
    // The default device is never created: that would make a plain file
    // in /dev.
    if (named == nullptr) return Printer(kDefaultDevice, false);
    return Printer(named);
}

Printer::Printer(std::string target, bool create) : Printer(std::move(target)) { create_ = create; }

Printer::~Printer() {
    if (fd_ >= 0) ::close(fd_);
}

void Printer::open_target() {
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create_ ? O_CREAT : 0);
    int fd;
    do fd = ::open(target_.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw Failure(error::DeviceUnavailable);
    fd_ = fd;
}

void Printer::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (is_command()) {
        if (target_.find_first_not_of(" \t", 1) == std::string::npos) throw Failure(error::DeviceUnavailable);
    } else if (fd_ < 0) {
        open_target();
    }
    pending_.append(bytes);
}

void Printer::flush() {
    if (is_command() || pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    Sent sent = send_all(fd_, bytes, take_timeout_);
    if (sent != Sent::All) throw Failure(error_for(sent));
}

void Printer::end_job() {
    if (!is_command()) {
        flush();
        return;
    }
    if (pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    run_job(bytes);
}

void Printer::run_job(const std::string& bytes) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw Failure(error::DeviceFault);

    // The command's own output would land on the program's screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string command = target_.substr(1);
    char sh[] = "sh";
    char dash_c[] = "-c";
    char* argv[] = {sh, dash_c, command.data(), nullptr};
    pid_t pid;
    int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
        ::close(pipe_fds[1]);
        throw Failure(error::DeviceFault);
    }

    // A descriptor that becomes readable when the command ends, so that the
    // wait for it can have a time limit.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ::fcntl(pipe_fds[1], F_SETFL, ::fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
    Sent sent = send_all(pipe_fds[1], bytes, take_timeout_);
    ::close(pipe_fds[1]);
    // A command may stop reading early on purpose; its exit status decides.
    if (sent != Sent::All && sent != Sent::ReaderGone) {
        stop_child(pid);
        if (pidfd >= 0) ::close(pidfd);
        throw Failure(error_for(sent));
    }
    int status = 0;
    bool ended = wait_for_end(pid, pidfd, job_end_timeout_, status);
    if (pidfd >= 0) ::close(pidfd);
    if (!ended) {
        stop_child(pid);
        throw Failure(error::DeviceTimeout);
    }
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure(error::DeviceFault);
}

}  // namespace tallybox
