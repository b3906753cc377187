#include "platform/print_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_process.h"

namespace tallybox {

namespace {

// What the program writes to the pipe until it closes it, as long as it
// keeps writing within the timeout; nothing when it does not.
std::optional<std::string> read_until_closed(int fd, std::chrono::milliseconds timeout) {
    std::string out;
    char buffer[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::optional<std::string> destination_in(std::string_view lpstat_output) {
    constexpr std::string_view kLead = "system default destination: ";
    std::size_t at = lpstat_output.find(kLead);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = lpstat_output.substr(at + kLead.size());
    std::string_view name = rest.substr(0, rest.find_first_of(" \t\r\n"));
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> default_print_destination(std::chrono::milliseconds timeout) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    // The C locale, so that the answer is in the words destination_in reads.
    std::optional<ChildProcess> lpstat = ChildProcess::start({"lpstat", "-d"}, -1, pipe_fds[1], {"LC_ALL=C"});
    ::close(pipe_fds[1]);
    if (!lpstat) {
        ::close(pipe_fds[0]);
        return std::nullopt;
    }
    std::optional<std::string> answer = read_until_closed(pipe_fds[0], timeout);
    ::close(pipe_fds[0]);
    std::optional<int> status = lpstat->wait(answer ? timeout : std::chrono::milliseconds(0));
    if (!answer || !status || !ChildProcess::succeeded(*status)) return std::nullopt;
    return destination_in(*answer);
}

}  // namespace tallybox
